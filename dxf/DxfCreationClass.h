#pragma once
// internal: the dxflib creation adapter of one import. It turns each delivered entity into a
// placed, coloured shape record of its owner's lists. Lives on the importing thread for one
// DL_Dxf::in call; holds no state besides the placement, the MTEXT chunks of the entity being
// read and what it saw of the file's structure.

#include <QColor>
#include <QPointF>
#include <dxflib/dl_creationadapter.h>
#include <string>

class DxfFileRead;
class DxfInputCheck;

class DxfCreationClass : public DL_CreationAdapter
{
public:
    DxfCreationClass(DxfFileRead* owner, float scale, float pivotX, float pivotY, float angleDeg,
        float offsetX, float offsetY);
    ~DxfCreationClass() override;

    // Placement of one raw drawing point: scale, rotate about the pivot, then offset.
    QPointF Txf(double x, double y) const;

    // Every group the parser reads goes through `check` first (not owned; null: none).
    void SetInputCheck(DxfInputCheck* check) { m_check = check; }

    // True once the file showed a SECTION and its EOF marker: an empty, foreign or cut-off file
    // never does.
    bool SawCompleteDrawing() const { return m_sawSection && m_sawEof; }

    void processCodeValuePair(unsigned int groupCode, const std::string& groupValue) override;
    void addPoint(const DL_PointData& data) override;
    void addLine(const DL_LineData& data) override;
    void addArc(const DL_ArcData& data) override;
    void addCircle(const DL_CircleData& data) override;
    void addEllipse(const DL_EllipseData& data) override;
    void addPolyline(const DL_PolylineData& data) override;
    void addVertex(const DL_VertexData& data) override;
    void addSpline(const DL_SplineData& data) override;
    void addControlPoint(const DL_ControlPointData& data) override;
    void addFitPoint(const DL_FitPointData& data) override;
    void addKnot(const DL_KnotData& data) override;
    void addMTextChunk(const std::string& text) override;
    void addMText(const DL_MTextData& data) override;
    void addText(const DL_TextData& data) override;
    void addHatch(const DL_HatchData& data) override;
    void addHatchLoop(const DL_HatchLoopData& data) override;
    void addHatchEdge(const DL_HatchEdgeData& data) override;

private:
    QColor EntityColour();
    QVector<double> EllipseParameters(
        double cx, double cy, double mx, double my, double ratio, double start, double end) const;
    void AddPolylinePathEdge(const DL_HatchEdgeData& edge);
    void AddHatchLine(double x1, double y1, double x2, double y2);

    DxfFileRead* m_owner; // not owned
    double m_offsetX, m_offsetY;
    double m_scale;
    double m_pivotX, m_pivotY;
    double m_angle; // radians
    std::string m_mtextChunks; // leading parts of a long MTEXT, before its last part arrives
    DxfInputCheck* m_check = nullptr; // not owned
    bool m_sawSection = false;
    bool m_sawEof = false;
};
