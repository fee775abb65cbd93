#pragma once
// The document tabs without windows for the tests of the close and of the
// backup of the open documents: the main window's tab operations go to the
// tab logic, and the route files are plain text files, one point line a
// line, opened and saved as the File menu would.

#include "document/DocumentTabs.h"

#include "FakePollingTimers.h"
#include "FakeTabsView.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class TabsMainWindow : public ServicesMainWindow
{
public:
    DocumentTabs *tabs = nullptr;
    FormVexaState *state = nullptr;
    int AddTab(bool wait) override
    {
        record("AddTab", wait);
        return tabs->AddTab(wait);
    }
    void ShowTab(int n) override
    {
        record("ShowTab", n);
        tabs->ShowTab(n);
    }
    void RemoveTab(int n) override
    {
        record("RemoveTab", n);
        tabs->RemoveTab(n);
    }
    void SetTabCaption(int n, const QString &caption) override
    {
        record("SetTabCaption", n, caption);
        tabs->SetCaption(n, caption);
    }
    void ActivateTab(TTabSheet *sheet) override
    {
        record("ActivateTab", sheet ? sheet->Tag : 0);
        if (sheet)
            tabs->ActivateTab(sheet->Tag);
    }
    bool CloseDocument(TFormMaps *form) override
    {
        record("CloseDocument", form ? form->Tag : 0);
        const qsizetype before = state->PageControl1.Pages.size();
        if (!form || !tabs->CloseDocument(*form))
            return false;
        for (int i = 0; i < 100 && state->PageControl1.Pages.size() == before; ++i)
            QCoreApplication::processEvents();
        return true;
    }
};

// Route files as plain lines: Save writes the current document's point
// lines to its name and ending (the backup names it for its copy);
// opening reads them back into a new tab.
class LineFiles : public ServicesRouteFiles
{
public:
    FormVexaState *state = nullptr;
    Services *services = nullptr;
    QStringList savedGpxTexts; // the kept GPX text each save saw
    QList<int> saveAnswers;    // the answers to the save questions, then 6 (closing may go on)
    QList<int> saveQuestions;  // the tab numbers asked about

    void M_File_SaveClick(QObject *) override
    {
        record("M_File_SaveClick");
        if (state->MM_File_Save.Tag != 1 || !state->CurrentFormMaps)
            return;
        savedGpxTexts.append(state->CurrentFormMaps->MemoGpxContent.Text);
        QFile file(state->ActiveBaseName() + state->ActiveEnding());
        if (!file.open(QIODevice::WriteOnly))
            return;
        for (const QString &line : state->CurrentFormMaps->ListView1.Captions())
            file.write((line + "\r\n").toUtf8());
    }
    bool BestandOpenenInTab(const QString &path) override
    {
        record("BestandOpenenInTab", path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const int n = services->MainWindow->AddTab(false);
        TFormMaps *form = state->PageControl1.Pages[state->PageControl1.IndexOfTab(n)].Form;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line).trimmed();
            if (text.isEmpty())
                continue;
            form->ListView1.Add().Caption = text;
            form->ListView2.Add().Caption = text.section(u'|', 2, 2);
            form->ListViewOriginal.Add().Caption = text;
            form->ListViewNotes.Add();
            form->ListViewSounds.Add();
        }
        const int dot = path.lastIndexOf(u'.');
        state->SetDocumentName(*form, path.left(dot), path.mid(dot));
        services->MainWindow->SetTabCaption(n, QFileInfo(path).completeBaseName());
        return true;
    }
    void M_File_NewClick(QObject *) override
    {
        record("M_File_NewClick");
        services->MainWindow->AddTab(false);
    }
    int SaveCurrentFile(TFormMaps *window) override
    {
        record("SaveCurrentFile", window ? window->Tag : 0);
        saveQuestions.append(window ? window->Tag : 0);
        return saveAnswers.isEmpty() ? 6 : saveAnswers.takeFirst();
    }
};

class DocumentsFixture : public ::testing::Test
{
protected:
    QTemporaryDir root;
    FakePollingTimers polling;
    FormVexaState state;
    Services services;
    FakeTabsView view;
    DocumentTabs tabs{state, services, view};
    TabsMainWindow *window = nullptr;
    LineFiles *files = nullptr;

    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        QDir(root.path()).mkdir("Vexa");
        PadDocCaption = root.filePath("Vexa") + "/";
        view.tabs = &tabs;
        view.state = &state;
        state.DefaultExt1 = ".itn";
        state.DefaultExt2 = ".ov2";
        auto main = std::make_unique<TabsMainWindow>();
        main->tabs = &tabs;
        main->state = &state;
        window = main.get();
        services.MainWindow.replace(std::move(main));
        auto lines = std::make_unique<LineFiles>();
        lines->state = &state;
        lines->services = &services;
        files = lines.get();
        services.RouteFiles.replace(std::move(lines));
        // No page server: the tabs show their local notice page.
        qputenv("VEXA_PROBE_URL", "http://127.0.0.1:9/probe");
    }
    void TearDown() override
    {
        qunsetenv("VEXA_PROBE_URL");
        PadDocCaption.clear();
    }

    QString Data(const QString &name) const { return PadDocCaption + name; }
    TFormMaps &Doc(int n) { return *view.windows.at(n); }
    // A tab with the points (point lines "lon|lat|name|type|"), opened from
    // the path (empty: a new document with the extension).
    int Tab(const QString &path, const QStringList &names, const QString &ext = ".itn")
    {
        const int n = tabs.AddTab(false);
        for (int i = 0; i < names.size(); ++i) {
            Doc(n).ListView1.Add().Caption =
                QString("%1|%2|%3|4|").arg(500000 + i).arg(5200000 + i).arg(names[i]);
            Doc(n).ListView2.Add().Caption = names[i];
            Doc(n).ListViewOriginal.Add().Caption = Doc(n).ListView1.Items(i).Caption;
            Doc(n).ListViewNotes.Add();
            Doc(n).ListViewSounds.Add();
        }
        if (path.isEmpty()) {
            state.SetDocumentEnding(Doc(n), ext);
        } else {
            const int dot = path.lastIndexOf(u'.');
            state.SetDocumentName(Doc(n), path.left(dot), path.mid(dot));
            tabs.SetCaption(n, QFileInfo(path).completeBaseName());
        }
        return n;
    }
    QList<int> Numbers() const
    {
        QList<int> numbers;
        for (const TTabSheet &sheet : state.PageControl1.Pages)
            numbers.append(sheet.Tag);
        return numbers;
    }
    QStringList Captions() const
    {
        QStringList captions;
        for (const TTabSheet &sheet : state.PageControl1.Pages)
            captions.append(sheet.Caption);
        return captions;
    }
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};
