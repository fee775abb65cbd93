/*
 * Grows the arrays kept per tab together, so one tab number fits both.
 */
#include "FormVexaState.h"

void FormVexaState::growPerTabArrays(int tabNumber)
{
    ::myBestandsNaamCaption.growTo(tabNumber);
    PerTab.growTo(tabNumber);
}
