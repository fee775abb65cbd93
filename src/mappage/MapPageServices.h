/*
 * Implements the ServicesMapPage interface with an object that holds nothing but references to the
 * program state and the services. Callers work through the base class and pass windows, texts and
 * controls, while the state is added in the method bodies.
 */
#pragma once
// The map pages as the main window reaches them (Services::MapPage).

#include "ServicesMapPage.h"

// Declarations are enough here because the class only keeps references; the source file includes
// the full state type, since it reads a member of it.
struct FormVexaState;
class Services;

class MapPageServices : public ServicesMapPage
{
public:
    // Only binds the two references and calls nothing on them. Both objects must outlive this one.
    MapPageServices(FormVexaState &state, Services &services) : state_(state), services_(services) {}

    bool AllowedToReadMapContent() override;
    TFormMaps *GetCurrentFormMaps() override;
    QString Vexa_file_local(const QString &pageBaseName) override;
    // A null window is ignored here, as in RepaintMap, LeavePage, WakePage, RebuildPage and
    // PaintMyTracksElevation.
    void OpenMap(TFormMaps *window, int calculationState) override;
    void RepaintMap(TFormMaps *window, int mode, int calculationState) override;
    bool RouteEnDataWeergevenOpDeKaart(TFormMaps &window) override;
    void LeavePage(TFormMaps *window) override;
    void WakePage(TFormMaps *window) override;
    void RebuildPage(TFormMaps *window) override;
    void ApplyNewOptionsNow() override;
    void UnzipWaypointsImages(int iconSet) override;
    void CreateArrows() override;
    void ConvertIconColor() override;
    void UnZipAll() override;
    void BerekenenMoetKlaarZijn() override;
    bool MapPageLoaded(TFormMaps *window) override;
    QString GetLatLonZoom(TFormMaps *window) override;
    void EnableMapEnvironment(bool on, bool allowOwnFile) override;
    void SaveMapLocation() override;
    // Reads from the window kept in the state, not from one the caller names; empty when that
    // window or its page is missing.
    QString CurrentPageField(const QString &fieldName) override;
    bool SetPageField(TFormMaps *window, const QString &fieldName, const QString &text) override;
    bool SetPageForm(TFormMaps *window, const QString &formName, const QString &text) override;
    QString MaakOptiesVoorVexaFile(TFormMaps *window) override;
    bool SkipCalculation(TFormMaps *window) override;
    QString Google_In_OSM(const QString &mapLine) override;
    void MyMapPreview(const QStringList &mapList, const QString &mapName, bool shownBefore, FieldPage *osmPage,
                      FieldPage *googlePage) override;
    QString getMyTracks(const TListView &list, bool force) override;
    bool GetTracksIfAvailable(TFormMaps *window, const QString &trackText, bool newMap, bool newColour) override;
    void RemoveOtherTracks(TFormMaps *window) override;
    void repaintPermanentRoutes() override;
    void PaintMyTracksElevation(TFormMaps *window, const QString &elevationData) override;
    void TimerReceiveDataTimer() override;
    bool PageReported(TFormMaps *window, const QString &field) override;
    // Unlike the window pointers, the control pointers of both zoom methods may not be null.
    void ZoomAfrondenVanuitProgramma(int newSliderLeft, StateControl *LabelZFactor, StateControl *ImageSlider,
                                     StateControl *LabelZoom, StateControl *LabelPercentage) override;
    void ZoomAfrondenVanuitJavaScript(int offset, StateControl *LabelZFactor, StateControl *ImageSlider,
                                      StateControl *LabelZoom, StateControl *LabelPercentage) override;

private:
    // As references these cannot be reseated, so the object stays tied to one state and cannot be
    // assigned to.
    FormVexaState &state_;
    Services &services_;
};
