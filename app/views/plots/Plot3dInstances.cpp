/*
 * Draws the spheres and the lines of a 3-D plot data set from slot-indexed float buffers, with one
 * entity for all spheres and one for all lines. Set writes a slot into a byte array in memory and
 * widens the stretch of changed slots; SetCount limits how many slots are drawn. Neither reaches
 * Qt 3D until Commit sends the changed stretch and the new count, so a batch of changes ends with
 * one Commit. A hidden slot keeps its place and carries a flag of 0, which the vertex shaders turn
 * into a position that is clipped away.
 */
#include "app/views/plots/Plot3dInstances.h"

#include <Qt3DCore/QEntity>
#include <Qt3DExtras/QPhongMaterial>
#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QGeometry>
#include <Qt3DRender/QGeometryRenderer>
#include <Qt3DRender/QGraphicsApiFilter>
#include <Qt3DRender/QMaterial>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>
#include <algorithm>
#include <cstring>

using namespace Qt3DCore;
using namespace Qt3DRender;

namespace {

// Each sphere is one instance of a square that faces the eye and just covers the sphere's
// outline; the fragment shader casts the eye's ray onto the sphere, so every pixel shows the
// true sphere (its point, normal and depth), not a tessellated one, at four vertices a sphere.
// A slot whose shown flag is 0 is put outside the clip volume: it is clipped before any pixel.
const char* const kSphereVertex = R"(#version 150 core
in vec3 vertexPosition;
in vec4 instancePosition;
out vec3 viewCentre;
out vec3 viewPoint;
uniform mat4 modelMatrix;
uniform mat4 viewMatrix;
uniform mat4 projectionMatrix;
uniform float radius;
void main()
{
    vec4 centre = viewMatrix * modelMatrix * vec4(instancePosition.xyz, 1.0);
    viewCentre = centre.xyz;
    float d = length(centre.xyz);
    // The outline seen from the eye, on the plane through the centre across the ray to it.
    float grow = d > 1.05 * radius ? d / sqrt(d * d - radius * radius) : 3.3;
    vec3 forward = d > 0.0 ? centre.xyz / d : vec3(0.0, 0.0, -1.0);
    vec3 up = abs(forward.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 right = normalize(cross(forward, up));
    up = cross(right, forward);
    viewPoint = centre.xyz + (right * vertexPosition.x + up * vertexPosition.y) * radius * grow;
    gl_Position = instancePosition.w < 0.5 ? vec4(2.0, 2.0, 2.0, 1.0)
                                           : projectionMatrix * vec4(viewPoint, 1.0);
}
)";

// Qt 3D's Phong lighting (the same lights, and its default light while the scene has none):
// (ambient + diffuse light) x diffuse colour + specular light x specular colour.
const char* const kPhongFragment = R"(#version 150 core
const int MAX_LIGHTS = 8;
const int TYPE_POINT = 0;
const int TYPE_DIRECTIONAL = 1;
const int TYPE_SPOT = 2;
struct Light {
    int type;
    vec3 position;
    vec3 color;
    float intensity;
    vec3 direction;
    float constantAttenuation;
    float linearAttenuation;
    float quadraticAttenuation;
    float cutOffAngle;
};
uniform Light lights[MAX_LIGHTS];
uniform int lightCount;
uniform vec3 eyePosition;
uniform vec4 ka;
uniform vec4 kd;
uniform vec4 ks;
uniform float shininess;
uniform float radius;
uniform mat4 projectionMatrix;
uniform mat4 inverseViewMatrix;
in vec3 viewCentre;
in vec3 viewPoint;
out vec4 fragColor;
void main()
{
    // Where the eye's ray through this pixel meets the sphere (the eye at the view origin).
    vec3 ray = normalize(viewPoint);
    float b = dot(ray, viewCentre);
    float inside = b * b - (dot(viewCentre, viewCentre) - radius * radius);
    if (inside < 0.0)
        discard;
    float t = b - sqrt(inside);
    if (t <= 0.0)
        t = b + sqrt(inside);
    vec3 hit = ray * t;
    vec4 clip = projectionMatrix * vec4(hit, 1.0);
    gl_FragDepth = clamp(0.5 * clip.z / clip.w + 0.5, 0.0, 1.0);
    vec3 worldPosition = (inverseViewMatrix * vec4(hit, 1.0)).xyz;
    vec3 worldNormal = mat3(inverseViewMatrix) * ((hit - viewCentre) / radius);
    vec3 n = normalize(worldNormal);
    vec3 view = normalize(eyePosition - worldPosition);
    vec3 diffuseLight = vec3(0.0);
    vec3 specularLight = vec3(0.0);
    for (int i = 0; i < lightCount; ++i) {
        float att = 1.0;
        vec3 s;
        float sDotN;
        if (lights[i].type != TYPE_DIRECTIONAL) {
            vec3 toLight = lights[i].position - worldPosition;
            s = normalize(toLight);
            sDotN = dot(s, n);
            if (sDotN > 0.0) {
                if (lights[i].constantAttenuation != 0.0 || lights[i].linearAttenuation != 0.0
                    || lights[i].quadraticAttenuation != 0.0) {
                    float dist = length(toLight);
                    att = 1.0 / (lights[i].constantAttenuation + lights[i].linearAttenuation * dist
                                 + lights[i].quadraticAttenuation * dist * dist);
                }
                if (lights[i].type == TYPE_SPOT
                    && degrees(acos(dot(-s, lights[i].direction))) > lights[i].cutOffAngle)
                    sDotN = 0.0;
            }
        } else {
            s = normalize(-lights[i].direction);
            sDotN = dot(s, n);
        }
        float diffuse = max(sDotN, 0.0);
        float specular = 0.0;
        if (diffuse > 0.0 && shininess > 0.0) {
            vec3 r = reflect(-s, n);
            specular = (shininess + 2.0) / 2.0 * pow(max(dot(r, view), 0.0), shininess);
        }
        diffuseLight += att * lights[i].intensity * diffuse * lights[i].color;
        specularLight += att * lights[i].intensity * specular * lights[i].color;
    }
    fragColor = vec4((ka.rgb + diffuseLight) * kd.rgb + specularLight * ks.rgb, kd.a);
}
)";

// The w of vertexPosition is the shown flag, not a homogeneous coordinate, so the real position is
// rebuilt with w = 1. A hidden vertex goes to (2, 2, 2, 1), beyond the clip limit of 1. Both ends
// of a line must carry the same flag, or the line would stretch from its shown end towards that
// corner.
const char* const kLineVertex = R"(#version 150 core
in vec4 vertexPosition;
uniform mat4 modelViewProjection;
void main()
{
    gl_Position = vertexPosition.w < 0.5 ? vec4(2.0, 2.0, 2.0, 1.0)
                                         : modelViewProjection * vec4(vertexPosition.xyz, 1.0);
}
)";

// A line has no normal: the Phong colour without any light on it.
const char* const kLineFragment = R"(#version 150 core
uniform vec4 ka;
uniform vec4 kd;
out vec4 fragColor;
void main()
{
    fragColor = vec4(ka.rgb * kd.rgb, kd.a);
}
)";

// A material of our own shaders with Qt 3D's Phong parameters (the defaults of its Phong
// material, ambient = `colour`), for the forward renderer on OpenGL 3.2 and later.
QMaterial* NewMaterial(
    const QColor& colour, const char* vertex, const char* fragment, QNode* parent)
{
    auto* material = new QMaterial(parent);
    // Exists only to read Qt's default diffuse, specular and shininess values; it is gone when the
    // function returns.
    const Qt3DExtras::QPhongMaterial defaults;
    // Qt 3D matches parameters to shader uniforms by name, so these names must stay equal to those
    // in the fragment shaders. The line shader declares just ka and kd.
    material->addParameter(new QParameter("ka", colour));
    material->addParameter(new QParameter("kd", defaults.diffuse()));
    material->addParameter(new QParameter("ks", defaults.specular()));
    material->addParameter(new QParameter("shininess", defaults.shininess()));
    auto* effect = new QEffect(material);
    // One program serves both techniques, so it belongs to the effect and not to either render
    // pass.
    auto* program = new QShaderProgram(effect);
    program->setVertexShaderCode(vertex);
    program->setFragmentShaderCode(fragment);
    // Core and compatibility contexts alike run GLSL 1.50.
    for (QGraphicsApiFilter::OpenGLProfile profile :
        { QGraphicsApiFilter::CoreProfile, QGraphicsApiFilter::NoProfile }) {
        auto* technique = new QTechnique(effect);
        technique->graphicsApiFilter()->setApi(QGraphicsApiFilter::OpenGL);
        technique->graphicsApiFilter()->setProfile(profile);
        technique->graphicsApiFilter()->setMajorVersion(3);
        technique->graphicsApiFilter()->setMinorVersion(2);
        // The forward renderer picks techniques by this key and value; a technique without them is
        // passed over and the entity is not drawn.
        auto* key = new QFilterKey(technique);
        key->setName("renderingStyle");
        key->setValue("forward");
        technique->addFilterKey(key);
        auto* pass = new QRenderPass(technique);
        pass->setShaderProgram(program);
        technique->addRenderPass(pass);
        effect->addTechnique(technique);
    }
    material->setEffect(effect);
    return material;
}

// Describes tightly packed vec4 values, 16 bytes apart. A divisor of 1 advances once per instance
// and 0 once per vertex. The name must be that of the shader's input, and the caller sets the
// count.
QAttribute* NewVec4Attribute(const QString& name, QBuffer* buffer, uint divisor, QNode* parent)
{
    auto* attribute = new QAttribute(parent);
    attribute->setName(name);
    attribute->setAttributeType(QAttribute::VertexAttribute);
    attribute->setVertexBaseType(QAttribute::Float);
    attribute->setVertexSize(4);
    attribute->setByteStride(4 * sizeof(float));
    attribute->setBuffer(buffer);
    attribute->setDivisor(divisor);
    return attribute;
}

// Sends the changed stretch [first, last] of `data` (units of `unitBytes`) or, the first time,
// all of it.
void Send(QBuffer* buffer, const QByteArray& data, bool& sent, uint32_t& first, uint32_t& last,
    int unitBytes)
{
    // The first call must hand over the whole array, because updateData only replaces bytes within
    // a buffer that already has its full size.
    if (!sent) {
        buffer->setData(data);
        sent = true;
    } else if (first <= last) {
        // One stretch covers everything between the lowest and highest changed slot. With slots 3
        // and 7 changed at 16 bytes each, 80 bytes go out from offset 48, the unchanged slots 4 to
        // 6 among them.
        const int offset = int(first) * unitBytes;
        buffer->updateData(offset, data.mid(offset, int(last - first + 1) * unitBytes));
    }
    // first > last stands for "nothing changed"; these values also let the next min and max in
    // Store take over any slot number.
    first = UINT32_MAX;
    last = 0;
}

// Stores `value` (`bytes` long) at `stored` when it differs, widening the changed stretch
// [first, last] to `slot`; an unchanged value leaves both alone, so nothing is sent for it.
void Store(
    float* stored, const float* value, size_t bytes, uint32_t slot, uint32_t& first, uint32_t& last)
{
    // Compares bytes, not numbers: 0.0 and -0.0 count as different, which costs one needless send,
    // while a NaN with the same bits counts as unchanged.
    if (std::memcmp(stored, value, bytes) == 0)
        return;
    std::memcpy(stored, value, bytes);
    first = std::min(first, slot);
    last = std::max(last, slot);
}

} // namespace

// Each slot takes four floats, x, y, z and the shown flag, so 1000 slots make 16000 bytes. Zero
// bytes read as a flag of 0, so a slot is hidden until Set shows it. With no slots the array still
// has room for one, so the buffer is never empty. The geometry, renderer and material hang under
// the entity and go with it.
Plot3dInstances::Plot3dInstances(
    const QColor& colour, float radius, uint32_t slotCount, QEntity* root)
    : m_slots(slotCount)
    , m_data(int(std::max<uint32_t>(slotCount, 1) * 4 * sizeof(float)), '\0')
{
    m_entity = new QEntity(root);
    auto* geometry = new QGeometry(m_entity);
    // The square, corners (-1, -1) to (1, 1), as two triangles.
    const float corners[] = { -1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0 };
    auto* cornerBuffer = new QBuffer(geometry);
    cornerBuffer->setData(QByteArray(reinterpret_cast<const char*>(corners), sizeof(corners)));
    auto* position = new QAttribute(geometry);
    position->setName(QAttribute::defaultPositionAttributeName());
    position->setAttributeType(QAttribute::VertexAttribute);
    position->setVertexBaseType(QAttribute::Float);
    position->setVertexSize(3);
    position->setByteStride(3 * sizeof(float));
    position->setBuffer(cornerBuffer);
    position->setCount(4);
    geometry->addAttribute(position);
    // The corners run around the square, so 0-1-2 and 0-2-3 share its diagonal and fill it without
    // overlap.
    const quint16 triangles[] = { 0, 1, 2, 0, 2, 3 };
    auto* indexBuffer = new QBuffer(geometry);
    indexBuffer->setData(QByteArray(reinterpret_cast<const char*>(triangles), sizeof(triangles)));
    auto* index = new QAttribute(geometry);
    index->setAttributeType(QAttribute::IndexAttribute);
    index->setVertexBaseType(QAttribute::UnsignedShort);
    index->setBuffer(indexBuffer);
    index->setCount(6);
    geometry->addAttribute(index);
    // Has no data yet; the first Commit fills it with the whole array.
    m_buffer = new QBuffer(geometry);
    // With divisor 1, all four corners of a square read the same slot, and the next instance reads
    // the next one.
    m_attribute = NewVec4Attribute("instancePosition", m_buffer, 1, geometry);
    m_attribute->setCount(slotCount);
    geometry->addAttribute(m_attribute);
    m_renderer = new QGeometryRenderer(m_entity);
    m_renderer->setGeometry(geometry);
    m_renderer->setPrimitiveType(QGeometryRenderer::Triangles);
    m_renderer->setInstanceCount(0);
    m_entity->addComponent(m_renderer);
    QMaterial* material = NewMaterial(colour, kSphereVertex, kPhongFragment, m_entity);
    // Both sphere shaders read this uniform. They apply it in view space, after the model matrix
    // has moved the centre, so scaling the entity would shift the spheres without changing their
    // size.
    material->addParameter(new QParameter("radius", radius));
    m_entity->addComponent(material);
    // Stays disabled until a Commit with a count above 0.
    m_entity->setEnabled(false);
}

// A slot out of range is ignored. A hidden slot still stores its position, so Position can return
// it. The change is not drawn before Commit.
void Plot3dInstances::Set(uint32_t slot, const QVector3D& at, bool shown)
{
    if (slot >= m_slots)
        return;
    const float value[4] = { at.x(), at.y(), at.z(), shown ? 1.0f : 0.0f };
    Store(Slot(slot), value, sizeof(value), slot, m_dirtyFirst, m_dirtyLast);
}

// Slots from `count` on are not drawn, whatever their flag. A count above the slot count is cut to
// it, since the buffer holds nothing beyond.
void Plot3dInstances::SetCount(uint32_t count)
{
    m_count = std::min(count, m_slots);
}

void Plot3dInstances::Commit()
{
    // The stretch is counted in slots, so the unit is one slot's four floats; it has to match the
    // layout that Set writes.
    Send(m_buffer, m_data, m_sent, m_dirtyFirst, m_dirtyLast, 4 * int(sizeof(float)));
    // The renderer and the entity are touched only when the count changes; a Commit after mere
    // moves sends buffer bytes alone.
    if (m_count != m_sentCount) {
        m_sentCount = m_count;
        m_renderer->setInstanceCount(int(m_count));
        m_entity->setEnabled(m_count > 0);
    }
}

// Answers from the array in memory, so it already reflects Set and SetCount calls that Commit has
// not sent.
bool Plot3dInstances::Shown(uint32_t slot) const
{
    return slot < m_count && Slot(slot)[3] > 0.5f;
}

// Checks against the slot count, not the drawn count, so a slot beyond SetCount's limit still
// gives its position. A slot never set gives (0, 0, 0), as does one out of range.
QVector3D Plot3dInstances::Position(uint32_t slot) const
{
    if (slot >= m_slots)
        return QVector3D();
    const float* stored = Slot(slot);
    return QVector3D(stored[0], stored[1], stored[2]);
}

// Each slot takes two vec4 vertices, start and end, so 32 bytes. The zero bytes hide each line
// until Set shows it, as with the spheres.
Plot3dLineSet::Plot3dLineSet(const QColor& colour, uint32_t slotCount, QEntity* root)
    : m_slots(slotCount)
    , m_data(int(std::max<uint32_t>(slotCount, 1) * 8 * sizeof(float)), '\0')
{
    m_entity = new QEntity(root);
    auto* geometry = new QGeometry(m_entity);
    m_buffer = new QBuffer(geometry);
    // Divisor 0 steps from vertex to vertex, and the Lines primitive joins them in pairs, so
    // neighbouring slots are not connected. The default position name is the shader's
    // vertexPosition.
    m_attribute
        = NewVec4Attribute(QAttribute::defaultPositionAttributeName(), m_buffer, 0, geometry);
    m_attribute->setCount(2 * slotCount);
    geometry->addAttribute(m_attribute);
    m_renderer = new QGeometryRenderer(m_entity);
    m_renderer->setGeometry(geometry);
    m_renderer->setPrimitiveType(QGeometryRenderer::Lines);
    m_renderer->setVertexCount(0);
    m_entity->addComponent(m_renderer);
    m_entity->addComponent(NewMaterial(colour, kLineVertex, kLineFragment, m_entity));
    m_entity->setEnabled(false);
}

void Plot3dLineSet::Set(uint32_t slot, const QVector3D& from, const QVector3D& to, bool shown)
{
    if (slot >= m_slots)
        return;
    const float flag = shown ? 1.0f : 0.0f;
    const float value[8] = { from.x(), from.y(), from.z(), flag, to.x(), to.y(), to.z(), flag };
    // Slot 5 owns vertices 10 and 11, bytes 160 to 191. The changed stretch is kept in slots, not
    // vertices, which is why Commit passes a unit of eight floats.
    Store(Vertex(2 * slot), value, sizeof(value), slot, m_dirtyFirst, m_dirtyLast);
}

// Counts lines, not vertices; Commit doubles it for the renderer.
void Plot3dLineSet::SetCount(uint32_t count)
{
    m_count = std::min(count, m_slots);
}

void Plot3dLineSet::Commit()
{
    Send(m_buffer, m_data, m_sent, m_dirtyFirst, m_dirtyLast, 8 * int(sizeof(float)));
    if (m_count != m_sentCount) {
        m_sentCount = m_count;
        // Three lines need six vertices. An odd count would leave a last vertex without a partner.
        m_renderer->setVertexCount(int(2 * m_count));
        m_entity->setEnabled(m_count > 0);
    }
}

bool Plot3dLineSet::Shown(uint32_t slot) const
{
    // Float 8 * slot + 3 is the flag of the line's start vertex: for slot 2 it is float 19.
    // Testing one end is enough because Set writes the same flag to both.
    return slot<m_count&& reinterpret_cast<const float*>(m_data.constData())[8 * slot + 3]> 0.5f;
}
