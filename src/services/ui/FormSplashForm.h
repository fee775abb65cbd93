#pragma once
// The start-up splash (TFormSplashForm): the logo for the user's way of
// travelling, the device family, the short version and the word size, on a
// borderless white window centred on the chosen monitor. The main window's
// start-up shows it, advances its progress and frees it. Ctrl and Shift held
// together on it (in either order) skip the first device check.

#include <QColor>
#include <QPixmap>
#include <QWidget>

struct FormVexaState;
class Services;
class QLabel;
class QProgressBar;

// The logo's size on both windows.
inline constexpr int kLogoWidth = 420;
inline constexpr int kLogoHeight = 240;

// The designed logo of the about and splash windows, width by height.
QPixmap DesignedLogo(int width, int height);
// The light grey of the logo caption on both windows.
inline const QColor kLogoCaptionGrey(198, 196, 187);

// Gives the window's Image2 the designed logo, then the picture of the
// user's way of travelling when the main window has one.
void ShowLogo(QWidget *form, QLabel *image, int width, int height);

class TFormSplashForm : public QWidget
{
public:
    TFormSplashForm(FormVexaState &state, Services &services, QWidget *parent = nullptr);

    QLabel *Image2 = nullptr;   // the logo
    QLabel *Label1 = nullptr;   // the device family
    QLabel *Label3 = nullptr;   // the short version
    QLabel *lblBits = nullptr;  // the word size
    QLabel *Label2 = nullptr;   // the logo caption
    QProgressBar *ProgressBar1 = nullptr;

    // Advances the progress bar and paints at once.
    void Progress(int step);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    FormVexaState &state_;
};
