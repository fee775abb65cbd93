// The hand-over files that a second instance leaves: the first one and the
// restore request are picked up as the running instance's timer does.
#include "FuzzSupport.h"

#include "FormVexaState.h"
#include "HandOver.h"
#include "Services.h"

#include "AppGlobals.h"

#include <QObject>

#include <cstdint>

namespace {

class QuietWindow : public HandOverWindow
{
public:
    void setTimer1Enabled(bool) override {}
    void restoreRequested() override {}
    bool PageControl1Visible() const override { return false; }
    void M_Extra_TIMClick(QObject *) override {}
    QObject *component(const QString &) override { return &object; }
    QObject object;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    PadDocCaption = FuzzFolder() + "/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    FuzzFile("_FILE_1.txt", data, size);
    FuzzFile("_RESTORE_.TXT", data, size);
    FormVexaState state;
    Services services;
    QuietWindow window;
    OpenThisFile(state, services, window);
    return 0;
}
