#pragma once
// The real navigator service whose search answers with a chosen token: the
// commands run over the real access layers (simulated devices, the fake
// companion) without a search through every layer first.

#include "FolderPortableBackend.h"
#include "PortableDeviceServices.h"

#include <memory>

class ChosenNavigator : public PortableDeviceServices
{
public:
    using PortableDeviceServices::PortableDeviceServices;
    QString token; // what the search finds

    QString ZoekTomTom(bool, bool, bool, bool, bool) override { return token; }
};

// The cloud account as the one navigator found ("NA4"); the portable devices
// are those of devicesFolder.
inline std::unique_ptr<ChosenNavigator> CloudNavigator(FormVexaState &state, Services &services,
                                                       const QString &devicesFolder)
{
    auto navigator = std::make_unique<ChosenNavigator>(
        state, services, std::make_unique<FolderPortableBackend>(devicesFolder));
    navigator->token = QStringLiteral("NA4");
    return navigator;
}
