target_sources(tarvo PRIVATE
    network/ApiEnvironment.cpp network/ApiEnvironment.h
    network/BackgroundDecode.cpp network/BackgroundDecode.h
    network/Error.cpp network/Error.h
    network/HttpCache.cpp network/HttpCache.h
    network/Json.cpp network/Json.h
    network/Logging.cpp network/Logging.h
    network/NetworkError.cpp network/NetworkError.h
    network/NetworkManager.cpp network/NetworkManager.h
    network/QmlNetworkAccess.cpp network/QmlNetworkAccess.h
    network/SharedTexts.h
    network/Transfer.cpp network/Transfer.h
)
