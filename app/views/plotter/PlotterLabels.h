#pragma once

#include <QFont>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

// Draws the plotter's axis labels (numbers: digits, signs, points, exponents) as glyph runs of
// glyphs looked up once per font, in place of a text layout per label: laying out two dozen
// labels cost as much as the rest of the foreground. A label with any other character, or a
// font without one of these glyphs, goes through the painter's own text drawing. Single-line
// labels aligned left, right or centred at the top of their rectangle, as drawText places them.
// GUI thread.
class PlotterLabels
{
public:
    void Draw(QPainter* painter, const QRectF& rect, int flags, const QString& text);

private:
    bool Prepare(const QFont& font);

    QFont m_font;
    bool m_ready = false;
    QRawFont m_raw;
    // Glyph and advance of each printable ASCII character; glyph 0 when the font has none.
    quint32 m_glyph[95] = {};
    qreal m_advance[95] = {};
    QVector<quint32> m_indexes; // reused between labels
    QVector<QPointF> m_positions;
};
