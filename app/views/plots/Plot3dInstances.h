#pragma once

#include <QByteArray>
#include <QColor>
#include <QVector3D>
#include <cstdint>

namespace Qt3DCore {
class QEntity;
} // namespace Qt3DCore
namespace Qt3DRender {
class QAttribute;
class QBuffer;
class QGeometryRenderer;
} // namespace Qt3DRender

// The spheres of one 3-D data set in one instanced draw: one mesh (a square that the vertex
// shader turns to the eye over each sphere, the fragment shader casting the eye's ray onto the
// sphere of the set's radius, lit as Qt 3D's Phong material lights), one material of the set's
// colour, and a buffer of instance positions with one slot per record of the set's ring, each
// with a shown flag (a hidden slot is moved out of view in the vertex shader). Set() changes the
// copy here; Commit() sends only the stretch of slotCount that changed, so a refresh in which
// nothing moved sends nothing and Qt 3D has nothing to draw anew. GUI thread; the entity belongs to
// the scene's root.
class Plot3dInstances
{
public:
    Plot3dInstances(
        const QColor& colour, float radius, uint32_t slotCount, Qt3DCore::QEntity* root);

    void Set(uint32_t slot, const QVector3D& at, bool shown);
    // Slots from 0 to count - 1 are drawn (those holding a record of the ring).
    void SetCount(uint32_t count);
    void Commit();

    uint32_t Slots() const { return m_slots; }
    bool Shown(uint32_t slot) const;
    QVector3D Position(uint32_t slot) const;
    Qt3DCore::QEntity* Entity() const { return m_entity; }

private:
    float* Slot(uint32_t slot) { return reinterpret_cast<float*>(m_data.data()) + 4 * slot; }
    const float* Slot(uint32_t slot) const
    {
        return reinterpret_cast<const float*>(m_data.constData()) + 4 * slot;
    }

    uint32_t m_slots;
    uint32_t m_count = 0;
    uint32_t m_sentCount = UINT32_MAX;
    QByteArray m_data; // x, y, z, shown per slot
    uint32_t m_dirtyFirst = UINT32_MAX; // slotCount changed since the last Commit
    uint32_t m_dirtyLast = 0;
    bool m_sent = false;
    Qt3DCore::QEntity* m_entity = nullptr;
    Qt3DRender::QBuffer* m_buffer = nullptr;
    Qt3DRender::QAttribute* m_attribute = nullptr;
    Qt3DRender::QGeometryRenderer* m_renderer = nullptr;
};

// The lines of one 3-D line set in one draw: per record slot a pair of vertices (the point and
// the point of the same index in the set before), each with a shown flag; same sending rule as
// Plot3dInstances. Drawn in the set's colour, unlit.
class Plot3dLineSet
{
public:
    Plot3dLineSet(const QColor& colour, uint32_t slotCount, Qt3DCore::QEntity* root);

    void Set(uint32_t slot, const QVector3D& from, const QVector3D& to, bool shown);
    void SetCount(uint32_t count);
    void Commit();

    bool Shown(uint32_t slot) const;
    Qt3DCore::QEntity* Entity() const { return m_entity; }

private:
    float* Vertex(uint32_t v) { return reinterpret_cast<float*>(m_data.data()) + 4 * v; }

    uint32_t m_slots;
    uint32_t m_count = 0;
    uint32_t m_sentCount = UINT32_MAX;
    QByteArray m_data; // two vertices of x, y, z, shown per slot
    uint32_t m_dirtyFirst = UINT32_MAX;
    uint32_t m_dirtyLast = 0;
    bool m_sent = false;
    Qt3DCore::QEntity* m_entity = nullptr;
    Qt3DRender::QBuffer* m_buffer = nullptr;
    Qt3DRender::QAttribute* m_attribute = nullptr;
    Qt3DRender::QGeometryRenderer* m_renderer = nullptr;
};
