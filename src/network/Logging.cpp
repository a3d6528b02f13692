/*
 * Defines the kit's logging categories, each with warning as its default threshold, so debug and
 * info lines start disabled.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcNetwork, "tarvo.network", QtWarningMsg)
Q_LOGGING_CATEGORY(lcConfig, "tarvo.config", QtWarningMsg)
Q_LOGGING_CATEGORY(lcAvailability, "tarvo.availability", QtWarningMsg)
Q_LOGGING_CATEGORY(lcBooking, "tarvo.booking", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUi, "tarvo.ui", QtWarningMsg)
