/*
 * Draws text of printable ASCII characters as glyph runs. Draw has Prepare look up the 95 glyphs
 * and their advances when the font changes, then places the glyphs by adding up advances; text it
 * cannot handle that way goes to QPainter::drawText.
 */
#include "app/views/plotter/PlotterLabels.h"

#include <QGlyphRun>
#include <QPainter>

bool PlotterLabels::Prepare(const QFont& font)
{
    if (m_ready && font == m_font)
        return m_raw.isValid();
    m_font = font;
    m_ready = true;
    m_raw = QRawFont::fromFont(font);
    if (!m_raw.isValid())
        return false;
    QString all;
    for (int c = 32; c < 127; ++c)
        all.append(QChar(c));
    const QVector<quint32> glyphs = m_raw.glyphIndexesForString(all);
    const QVector<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs);
    if (glyphs.size() != 95 || advances.size() != 95)
        return false;
    for (int i = 0; i < 95; ++i) {
        m_glyph[i] = glyphs[i];
        m_advance[i] = advances[i].x();
    }
    return true;
}

void PlotterLabels::Draw(QPainter* painter, const QRectF& rect, int flags, const QString& text)
{
    if (!Prepare(painter->font())) {
        painter->drawText(rect, flags, text);
        return;
    }
    m_indexes.resize(text.size());
    m_positions.resize(text.size());
    qreal width = 0;
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text[i].unicode();
        // Glyph index 0 means the font lacks the character. The whole text then goes to drawText,
        // and as nothing has been painted yet, no part is drawn twice.
        if (c < 32 || c > 126 || m_glyph[c - 32] == 0) {
            painter->drawText(rect, flags, text);
            return;
        }
        m_indexes[i] = m_glyph[c - 32];
        m_positions[i] = QPointF(width, 0);
        width += m_advance[c - 32];
    }
    qreal x = rect.left();
    // Text 40 wide in a rectangle from 10 to 110 starts at 70 when right-aligned and at 40 when
    // centred.
    if (flags & Qt::AlignRight)
        x = rect.right() - width;
    else if (flags & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2;
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(m_indexes);
    run.setPositions(m_positions);
    painter->drawGlyphRun(QPointF(x, rect.top() + m_raw.ascent()), run);
}
