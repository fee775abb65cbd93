/*
 * Gives the sound dialogs their play button and one shared way to start and stop a sound, by way
 * of the main window's timer and the POI service.
 */
#include "DialogSounds.h"

#include "FormVexaState.h"
#include "Services.h"

#include "PlaceChild.h"

#include <QIcon>
#include <QToolButton>

QToolButton *PlacePlayButton(QWidget *parent, const char *name, int left, int top)
{
    auto *button = PlaceChild<QToolButton>(parent, name, left, top, 23, 22);
    button->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-start")));
    button->setText(QStringLiteral(">"));
    return button;
}

void StopDialogSound(Services &services)
{
    services.MainWindow->SetTimerTag(QStringLiteral("TimerGeluidAfspelen"), 0);
    services.POIs->Afspelen(QString(), -1);
}

void PlayOrStopDialogSound(FormVexaState &state, Services &services, const QString &file)
{
    // Read before the stop, so that the state at the press decides.
    const bool playing = state.BezigMetGeluidAfspelen == 1;
    StopDialogSound(services);
    if (!playing)
        services.POIs->Afspelen(file, 0);
}
