#include "FormVexaState.h"

void FormVexaState::growPerTabArrays(int tabNumber)
{
    ::myBestandsNaamCaption.growTo(tabNumber);
    myExtNameCaption.growTo(tabNumber);
    myDataGewijzigd.growTo(tabNumber);
    myGPXTracks.growTo(tabNumber);
    myElevationWaypoints.growTo(tabNumber);
    myElevationTracks.growTo(tabNumber);
    myUndoActions.growTo(tabNumber);
    myGPIdataSND.growTo(tabNumber);
    myGPIdataSND_File.growTo(tabNumber);
    myGPIdataSND_Dist.growTo(tabNumber);
    myBMWPlaatje.growTo(tabNumber);
    myLats.growTo(tabNumber);
    myLons.growTo(tabNumber);
    myZooms.growTo(tabNumber);
}
