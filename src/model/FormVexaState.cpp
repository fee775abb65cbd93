#include "FormVexaState.h"

#include "FileEnding.h"

int FormBusyActive = 0;

void FormVexaState::growPerTabArrays(int tabNumber)
{
    ::myBestandsNaamCaption.growTo(tabNumber);
    PerTab.growTo(tabNumber);
}

QString FormVexaState::DocumentFile(int tabNumber) const
{
    if (tabNumber <= 0 || tabNumber >= ::myBestandsNaamCaption.length() || tabNumber >= PerTab.length() ||
        ::myBestandsNaamCaption[tabNumber].isEmpty())
        return {};
    return ::myBestandsNaamCaption[tabNumber] + FileEnding(PerTab[tabNumber].myExtNameCaption);
}
