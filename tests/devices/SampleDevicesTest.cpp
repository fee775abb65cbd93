// The sample devices that scripts/make-sample-devices writes for people, each
// found by the navigator search through its layer's own back end, with the
// environment the script prints.

#include "NavigatorBackend.h"
#include "PortableDeviceServices.h"
#include "SampleDevices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Settings.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SampleDevices, EachSampleIsFoundThroughItsLayer)
{
    QTemporaryDir dir;
    const struct
    {
        SampleDevices::Sample sample;
        const char *variable;
        const char *token; // what the search finds
        bool garmin;       // a Garmin is attached too
    } cases[] = {
        {SampleDevices::Drive, "VEXA_DRIVES", "E:", false},
        {SampleDevices::Portable, "VEXA_MTP_DEVICES", "AND", true},
        {SampleDevices::Handheld, "VEXA_HANDHELD", "PDA", false},
        {SampleDevices::Navigator, "VEXA_NAVIGATOR", "NAV", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.variable);
        // Only this sample is attached; the other layers see nothing.
        SampleDevices samples(c.sample);
        ASSERT_EQ(samples.printed().size(), 4) << QStringList(samples.printed().keys()).join(' ').toStdString();
        ASSERT_TRUE(samples.printed().contains(QLatin1String(c.variable)));
        WriteMyProfileString("Main", "Nav3Found", "0");
        WriteMyProfileString("Main", "Nav4Only", "0");
        PadDocCaption = dir.filePath("data/");
        QDir().mkpath(PadDocCaption);

        FormVexaState state;
        Services services;
        state.TTNav3Personal = NavigatorAddress() + QStringLiteral("/personal/");
        PortableDeviceServices layers(state, services, CreatePortableBackend());
        EXPECT_EQ(layers.ZoekTomTom(true, false, true, false, false), c.token);
        EXPECT_EQ(layers.IsGarminAttached(), c.garmin);
    }
}

} // namespace
