#pragma once
// The online services registered as the main window does, a data folder of
// their own, a test server on 127.0.0.1 as the product's servers, and a main
// window that records the addresses it is asked to open and lends the
// components a test gives it.
#include "RegisteredOnline.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Language.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include <QFile>
#include <QMap>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class LendingMainWindow : public ServicesMainWindow
{
public:
    QObject *Component(const QString &name) override { return components.value(name); }
    bool OpenWebAddress(const QString &address) override
    {
        opened.append(address);
        return true;
    }
    QMap<QString, QPointer<QObject>> components;
    QStringList opened;
};

class OnlineFixture : public ::testing::Test
{
protected:
    OnlineFixture()
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        PadDocCaption = folder.path() + "/";
        auto window = std::make_unique<LendingMainWindow>();
        main = window.get();
        services.MainWindow.replace(std::move(window));
        state.lblUpdate.Caption = server.url("/update/");
        state.lblInternetData.Caption = server.url("/data/");
        state.lblInternetPagina.Caption = server.url("/krux/");
        state.WebsitePagina.Caption = QStringLiteral("www.vexa-route.example");
    }
    ~OnlineFixture() override
    {
        PadDocCaption.clear();
        TaalBestand.clear();
        myLanguageContent.clear();
        RemovableDevice = 0;
        WebShop0.clear();
    }
    // A language file with these [Main] entries ("GMLang=de").
    void UseLanguage(const QByteArray &mainEntries)
    {
        WriteBytes(PadDocCaption + "Taal.kxl", "[Main]\r\n" + mainEntries + "\r\n");
        TaalBestand = QStringLiteral("Taal");
        ActivateLanguage(TaalBestand);
    }

    QTemporaryDir folder{TestHome() + "/online-XXXXXX"};
    FormVexaState state;
    Services services;
    HelpAndOnlineServices &online = Registered(state, services);
    LendingMainWindow *main = nullptr;
    ScriptedDialogs dialogs;
    TestHttpServer server;
};
