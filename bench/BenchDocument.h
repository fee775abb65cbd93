#pragma once
// A route document of the benchmarks, model only (the page is a recording
// stand-in): points with names, notes and sounds, the first tab current.

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include <QStandardPaths>

#include <functional>

struct BenchDocument
{
    FormVexaState state;
    Services services;
    TFormMaps doc{1};

    // typeOf gives each point's type (all 0 without it); a destination (2)
    // shows image 2.
    explicit BenchDocument(int points, const std::function<int(int)> &typeOf = {})
    {
        // No settings of the user's are read.
        QStandardPaths::setTestModeEnabled(true);
        state.growPerTabArrays(1);
        doc.Identity.ending = QStringLiteral(".itn");
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &doc;
        doc.ListViewSounds.Tag = 1;
        for (int i = 0; i < points; ++i) {
            const QString name = QStringLiteral("Point number %1").arg(i);
            const int type = typeOf ? typeOf(i) : 0;
            TListItem &line = doc.ListView1.Add();
            line.Caption = QStringLiteral("%1|%2|%3|%4|").arg(430000 + i).arg(5210000 - i).arg(name).arg(type);
            line.ImageIndex = type == 2 ? 2 : 0;
            doc.ListView2.Add() = line;
            doc.ListView2.Items(i).Caption = name;
            doc.ListViewNotes.Add().Caption = QStringLiteral("A note<br>on point %1").arg(i);
            doc.ListViewSounds.Add().Caption = QStringLiteral("sound%1.wav").arg(i % 50);
            state.ListView1.Add() = doc.ListView2.Items(i);
        }
    }
};
