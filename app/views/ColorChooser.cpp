/*
 * Steps through six mixes of three stored levels and dims one level when the round starts again.
 */
#include "app/views/ColorChooser.h"

void ColorChooser::Reset()
{
    *this = ColorChooser();
}

// From three levels of 255 the first call sets red to int(191.25) = 191; after that no two
// compared levels match, so nothing changes.
void ColorChooser::DimOneLevel()
{
    const auto dim = [](int32_t& level) { level = int32_t(0.75 * level); };
    if (m_red == m_green && m_green == m_blue)
        dim(m_red);
    else if (m_red == m_green)
        dim(m_blue);
    else if (m_red == m_blue)
        dim(m_green);
}

QColor ColorChooser::ChooseNextColor()
{
    QColor colour;
    switch (m_step) {
    case 1:
        colour = QColor(m_red, 0, 0);
        break;
    case 2:
        colour = QColor(0, m_green, 0);
        break;
    case 3:
        colour = QColor(0, 0, m_blue);
        break;
    case 4:
        colour = QColor(0, m_green, m_blue);
        break;
    case 5:
        colour = QColor(m_red, 0, m_blue);
        break;
    case 6:
        colour = QColor(m_red, m_green, 0);
        break;
    default:
        // Step 7 lands here and hands out red itself, so the next step is 2.
        m_step = 1;
        DimOneLevel();
        colour = QColor(m_red, 0, 0);
        break;
    }
    ++m_step;
    return colour;
}
