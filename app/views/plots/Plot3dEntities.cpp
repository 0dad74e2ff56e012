// Builders of the 3-D plot's scene entities.

#include "app/views/plots/Plot3dEntities.h"

#include <Qt3DCore/QEntity>
#include <Qt3DCore/QTransform>
#include <Qt3DExtras/QPhongAlphaMaterial>
#include <Qt3DExtras/QPhongMaterial>
#include <Qt3DExtras/QSphereMesh>
#include <Qt3DExtras/QText2DEntity>
#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QGeometry>
#include <Qt3DRender/QGeometryRenderer>
#include <cstring>

using namespace Qt3DCore;
using namespace Qt3DRender;

namespace {

// Packs the vertices as tight x, y, z floats, 12 bytes each, which is the stride VertexEntity
// declares: two vertices make 24 bytes. The array can start uninitialized because the loop writes
// all of it.
QByteArray VertexBytes(const QVector3D* vertices, int count)
{
    QByteArray bytes(count * 3 * int(sizeof(float)), Qt::Uninitialized);
    auto* out = reinterpret_cast<float*>(bytes.data());
    for (int i = 0; i < count; ++i) {
        out[3 * i] = vertices[i].x();
        out[3 * i + 1] = vertices[i].y();
        out[3 * i + 2] = vertices[i].z();
    }
    return bytes;
}

// An entity drawing `count` vertices, indexed 0 to count - 1, as `primitive`.
QEntity* VertexEntity(const QVector3D* vertices, int count,
    QGeometryRenderer::PrimitiveType primitive, QComponent* material, QEntity* parent, bool enabled)
{
    auto* entity = new QEntity(parent);
    // The geometry belongs to the entity, and the buffers and attributes to the geometry, so
    // deleting the entity frees them too.
    auto* geometry = new QGeometry(entity);

    auto* vertexBuffer = new QBuffer(geometry);
    vertexBuffer->setData(VertexBytes(vertices, count));
    auto* position = new QAttribute(geometry);
    position->setName(QAttribute::defaultPositionAttributeName());
    position->setVertexBaseType(QAttribute::Float);
    position->setVertexSize(3);
    position->setAttributeType(QAttribute::VertexAttribute);
    position->setBuffer(vertexBuffer);
    position->setByteStride(3 * sizeof(float));
    position->setCount(uint(count));
    // The position attribute must be added first: Plot3D_SetVertices takes the geometry's first
    // attribute as the positions and would otherwise overwrite the indices.
    geometry->addAttribute(position);

    QByteArray indexBytes(count * int(sizeof(uint32_t)), Qt::Uninitialized);
    auto* indices = reinterpret_cast<uint32_t*>(indexBytes.data());
    for (int i = 0; i < count; ++i)
        indices[i] = uint32_t(i);
    auto* indexBuffer = new QBuffer(geometry);
    indexBuffer->setData(indexBytes);
    auto* index = new QAttribute(geometry);
    index->setVertexBaseType(QAttribute::UnsignedInt);
    index->setAttributeType(QAttribute::IndexAttribute);
    index->setBuffer(indexBuffer);
    // Plot3D_SetVertices does not touch the indices, so the number of vertices drawn stays the one
    // given here.
    index->setCount(uint(count));
    geometry->addAttribute(index);

    auto* renderer = new QGeometryRenderer(entity);
    renderer->setGeometry(geometry);
    renderer->setPrimitiveType(primitive);
    entity->addComponent(renderer);
    // addComponent makes the entity the parent of a component that has none. A material fresh from
    // Phong is thus owned by this entity, while a shared one keeps its own parent.
    entity->addComponent(material);
    entity->setEnabled(enabled);
    return entity;
}

// Returns a material without a parent; the caller must give it one or add it to an entity, which
// then adopts it.
QComponent* Phong(const QColor& color)
{
    auto* material = new Qt3DExtras::QPhongMaterial;
    material->setAmbient(color);
    return material;
}

} // namespace

QComponent* Plot3D_NewMaterial(const QColor& color, QEntity* parent)
{
    QComponent* material = Phong(color);
    // With a parent set here, the first entity that uses the shared material does not adopt it, so
    // deleting that entity leaves the others their material.
    material->setParent(parent);
    return material;
}

QComponent* Plot3D_NewSphereMesh(float radius, QEntity* parent)
{
    auto* mesh = new Qt3DExtras::QSphereMesh(parent);
    mesh->setRings(20);
    mesh->setSlices(20);
    mesh->setRadius(radius);
    return mesh;
}

QEntity* Plot3D_AddPoint(const QVector3D& position, const QColor& color, QEntity* parent,
    bool enabled, const Plot3dSharedLook& shared)
{
    // A shared material wins over `color`, which is then unused.
    QComponent* material = shared.material ? shared.material : Phong(color);
    return VertexEntity(&position, 1, QGeometryRenderer::Points, material, parent, enabled);
}

QEntity* Plot3D_AddLine(const QVector3D& start, const QVector3D& end, const QColor& color,
    QEntity* parent, bool enabled, const Plot3dSharedLook& shared)
{
    const QVector3D vertices[] = { start, end };
    QComponent* material = shared.material ? shared.material : Phong(color);
    return VertexEntity(vertices, 2, QGeometryRenderer::Lines, material, parent, enabled);
}

Qt3DExtras::QText2DEntity* Plot3D_Add2DText(
    const QString& text, const QColor& color, QEntity* parent, bool enabled)
{
    auto* entity = new Qt3DExtras::QText2DEntity(parent);
    entity->setFont(QFont("arial"));
    entity->setHeight(20);
    entity->setWidth(300);
    entity->setText(text);
    entity->setColor(color);
    // The transform is created without a parent, and addComponent hands it to the text entity.
    entity->addComponent(new Qt3DCore::QTransform);
    entity->setEnabled(enabled);
    return entity;
}

Qt3DCore::QTransform* Plot3D_AddSphere(const QColor& color, QEntity* parent, bool enabled,
    float radius, const Plot3dSharedLook& shared)
{
    auto* entity = new QEntity(parent);
    // The transform must be a child of the entity: callers get only the transform back, and
    // Plot3D_EntityOf finds the entity through its parent.
    auto* transform = new Qt3DCore::QTransform(entity);
    transform->setScale(1.0f);
    transform->setTranslation(QVector3D(0, 0, 0));
    // With a shared mesh `radius` is not used; the mesh's own radius counts.
    entity->addComponent(
        shared.sphereMesh ? shared.sphereMesh : Plot3D_NewSphereMesh(radius, entity));
    entity->addComponent(transform);
    entity->addComponent(shared.material ? shared.material : Phong(color));
    entity->setEnabled(enabled);
    return transform;
}

QEntity* Plot3D_UpdateTriangleFan(const QVector3D& centre, const QVector3D& c1, const QVector3D& c2,
    const QVector3D& c3, const QVector3D& c4, const QColor& color, QEntity* entity, QEntity* parent,
    bool enabled)
{
    // Six vertices give four triangles around the centre: c1-c2, c2-c3, c3-c4 and c4-c1. The
    // repeated c1 closes the fan.
    const QVector3D vertices[] = { centre, c1, c2, c3, c4, c1 };
    // On this path `color` and `parent` are ignored, so a new colour needs a new entity.
    if (entity) {
        Plot3D_SetVertices(entity, vertices, 6);
        entity->setEnabled(enabled);
        return entity;
    }
    auto* material = new Qt3DExtras::QPhongAlphaMaterial;
    material->setAmbient(color);
    // Maps 0 to 255 onto 0 to 1; an alpha of 51 becomes 0.2.
    material->setAlpha(float(color.alpha()) / 255.0f);
    return VertexEntity(vertices, 6, QGeometryRenderer::TriangleFan, material, parent, enabled);
}

// Does nothing for a null entity or one without a renderer, geometry or buffer. `count` should
// equal the count at creation, since only the positions are replaced and the index buffer keeps
// its length.
void Plot3D_SetVertices(QEntity* entity, const QVector3D* vertices, int count)
{
    if (!entity)
        return;
    const auto renderers = entity->componentsOfType<QGeometryRenderer>();
    if (renderers.isEmpty() || !renderers.first()->geometry())
        return;
    const auto attributes = renderers.first()->geometry()->attributes();
    if (attributes.isEmpty() || !attributes.first()->buffer())
        return;
    attributes.first()->buffer()->setData(VertexBytes(vertices, count));
    attributes.first()->setCount(uint(count));
}

// Gives null for a null transform, and also when the transform's parent is not an entity.
QEntity* Plot3D_EntityOf(Qt3DCore::QTransform* transform)
{
    return transform ? qobject_cast<QEntity*>(transform->parent()) : nullptr;
}
