#pragma once

#include "UserDefaultsService.h"

#include <QString>

namespace tarvo {

// The running configuration of one view: its host identifier and the shared store.
struct TarvoConfig
{
    QString ptid;
    bool initialised = false;
    UserDefaultsService *userDefaultsService = &UserDefaultsService::shared();

    // The template every view copies; never modified.
    static const TarvoConfig &shared()
    {
        static const TarvoConfig config;
        return config;
    }
};

} // namespace tarvo
