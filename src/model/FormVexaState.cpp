#include "FormVexaState.h"

int FormBusyActive = 0;

void FormVexaState::growPerTabArrays(int tabNumber)
{
    ::myBestandsNaamCaption.growTo(tabNumber);
    PerTab.growTo(tabNumber);
}
