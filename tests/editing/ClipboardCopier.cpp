// A second running instance for the clipboard test: it copies two points of
// its own document to the clipboard (block file in the folder given as its
// argument), says "copied" on its output and keeps the clipboard until its
// input closes (at most 60 s), as an X client must to answer the paste.
#include "DocumentRows.h"
#include "EditingServices.h"
#include "PointClipboard.h"
#include "PointLine.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <unistd.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    PadDocCaption = QString::fromLocal8Bit(argv[1]) + u'/';
    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    state.growPerTabArrays(1);
    state.SetDocumentEnding(doc, QStringLiteral(".itn"));
    state.PageControl1.Pages.append(TTabSheet{1, &doc});
    state.PageControl1.ActivePageIndex = 0;
    state.CurrentFormMaps = &doc;
    services.Editing.replace(std::make_unique<EditingServices>(state, services));
    const char *names[] = {"Köln Dom", "Mill>+49 221", "Spa"};
    for (int i = 0; i < 3; ++i)
        AddThisItem(state, -1, QString::fromUtf8(names[i]),
                    MakePointLine(QString::number(695000 + i), QString::number(5094000 + i),
                                  QString::fromUtf8(names[i]), 0) +
                        QStringLiteral("$^$^$note<br>%1").arg(i),
                    i < 2);
    if (!CopyPoints(state, services))
        return 1;
    std::printf("copied\n");
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    QTimer::singleShot(60000, &app, &QApplication::quit);
    return app.exec();
}
