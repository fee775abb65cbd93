#pragma once
// What the favourites tests share: a data folder and a favourites folder of
// their own, the main window's favourites widgets behind the main-window
// service, and file helpers.

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "GpsBabel.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <map>
#include <memory>

// The favourites panel of the main window as real widgets.
class FavouritesWindow : public ServicesMainWindow
{
public:
    QTreeWidget ListView2;
    QLabel Label2;
    std::map<QString, std::unique_ptr<QPushButton>> buttons;
    FavouritesWindow()
    {
        for (const char *name : {"FavButton0", "FavButton1", "FavButton2", "FavButton3", "FavButton4"})
            buttons[QLatin1String(name)] = std::make_unique<QPushButton>();
    }
    QObject *Component(const QString &name) override
    {
        if (name == u"ListView2")
            return &ListView2;
        if (name == u"Label2")
            return &Label2;
        auto it = buttons.find(name);
        return it == buttons.end() ? nullptr : it->second.get();
    }
    bool enabled(const char *name) { return buttons[QLatin1String(name)]->isEnabled(); }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < ListView2.topLevelItemCount(); ++i)
            out << ListView2.topLevelItem(i)->text(0);
        return out;
    }
};

// A favourites file as this system writes it: UTF-8 with byte-order mark.
inline QByteArray FavFile(const QStringList &lines)
{
    return "\xEF\xBB\xBF" + ("_____\r\n" + lines.join("\r\n") + "\r\n_____").toUtf8();
}

class TransferFixture
{
public:
    TransferFixture()
    {
        PadDocCaption = dir.path() + "/data/";
        QDir().mkpath(PadDocCaption);
        state.FavoritesPath = dir.path() + "/favs/";
        QDir().mkpath(state.FavoritesPath);
        auto w = std::make_unique<FavouritesWindow>();
        window = w.get();
        services.MainWindow.replace(std::move(w));
        for (const char *key : {"SyncFavs", "Nav4Only", "TomTomAccount", "NavCloudDone"})
            WriteMyProfileString("Main", key, QString());
        WriteMyProfileString("Options", "MFavSet", QString());
        for (const char *place : {"Home", "Work"})
            for (const char *suffix : {"", "Pos", "Name", "FromMyDrive"})
                WriteMyProfileString("Map", QString(place) + suffix, QString());
        state.SetNewDocumentEnding(".itn");
        UTF8PreAmbule = QStringLiteral("\u00EF\u00BB\u00BF");
    }
    // Installs a navigator stand-in and the route-file services (the real
    // ones, for tests that read and write favourites through them).
    template <typename Navigator, typename RouteFiles> Navigator *UseNavigator()
    {
        auto n = std::make_unique<Navigator>();
        Navigator *navigator = n.get();
        services.Navigator.replace(std::move(n));
        services.RouteFiles.replace(std::make_unique<RouteFiles>(state, services));
        return navigator;
    }
    QString Working() const { return PadDocCaption + "favorites.txt"; }
    QString Set(const QString &name) const { return state.FavoritesPath + name + ".vxl"; }

    QTemporaryDir dir;
    FormVexaState state;
    Services services;
    FavouritesWindow *window = nullptr;
};
