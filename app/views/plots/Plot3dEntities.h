#pragma once

#include <QColor>
#include <QString>
#include <QVector3D>

namespace Qt3DCore {
class QEntity;
class QTransform;
} // namespace Qt3DCore
namespace Qt3DCore {
class QComponent;
} // namespace Qt3DCore
namespace Qt3DExtras {
class QText2DEntity;
} // namespace Qt3DExtras

// Components that many entities of one data set can share: one mesh and one material in place of
// one per point keeps a ring of ten thousand spheres cheap to build and to draw.
struct Plot3dSharedLook
{
    Qt3DCore::QComponent* material = nullptr; // taken by every entity of the colour
    Qt3DCore::QComponent* sphereMesh = nullptr; // taken by every sphere of the radius
};

// Builders of the 3-D plot's scene entities. Each creates its objects under `parent` and sets
// the entity's enabled state from `enabled`. GUI thread only.

// One vertex drawn as a point.
Qt3DCore::QEntity* Plot3D_AddPoint(const QVector3D& position, const QColor& color,
    Qt3DCore::QEntity* parent, bool enabled, const Plot3dSharedLook& shared = {});
// Two vertices drawn as a line.
Qt3DCore::QEntity* Plot3D_AddLine(const QVector3D& start, const QVector3D& end, const QColor& color,
    Qt3DCore::QEntity* parent, bool enabled, const Plot3dSharedLook& shared = {});
// A 2-D text with a transform component.
Qt3DExtras::QText2DEntity* Plot3D_Add2DText(
    const QString& text, const QColor& color, Qt3DCore::QEntity* parent, bool enabled);
// A sphere of `radius`; returns its transform (the entity is the transform's parent).
Qt3DCore::QTransform* Plot3D_AddSphere(const QColor& color, Qt3DCore::QEntity* parent, bool enabled,
    float radius, const Plot3dSharedLook& shared = {});
// A Phong material of ambient `color` and a 20 x 20 sphere mesh of `radius`, both under `parent`,
// for sharing.
Qt3DCore::QComponent* Plot3D_NewMaterial(const QColor& color, Qt3DCore::QEntity* parent);
Qt3DCore::QComponent* Plot3D_NewSphereMesh(float radius, Qt3DCore::QEntity* parent);
// A translucent fan centre, c1, c2, c3, c4, c1; with an existing entity only its vertices change.
Qt3DCore::QEntity* Plot3D_UpdateTriangleFan(const QVector3D& centre, const QVector3D& c1,
    const QVector3D& c2, const QVector3D& c3, const QVector3D& c4, const QColor& color,
    Qt3DCore::QEntity* entity, Qt3DCore::QEntity* parent, bool enabled);

// Replaces the vertex positions of an entity made by the builders above.
void Plot3D_SetVertices(Qt3DCore::QEntity* entity, const QVector3D* vertices, int count);
// The entity that carries a builder's transform.
Qt3DCore::QEntity* Plot3D_EntityOf(Qt3DCore::QTransform* transform);
