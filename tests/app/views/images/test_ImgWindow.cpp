/*
 * Drives ImgWindow with hand-made Qt events and checks what it leaves in the bound input block, in
 * its zoom and pan state and in the grabbed frame. The fixture makes an item, a window built from
 * it, a pixel buffer and an input block, and SetData ties the last two to the window. From then on
 * tests write pixels straight into the buffer, send events, and read the block's words back. Pixel
 * tests have to show the window before they grab a frame, while input tests can work on a hidden
 * one. The keypad fixture adds touch events on a surface of known size.
 */
#include "app/core/UiPnlData.h"
#include "app/views/images/ImgWgt.h"
#include "app/views/images/ImgWgtCtrlBox.h"
#include "app/views/images/ImgWindow.h"
#include "app/views/shared/KbMouseData.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// An image item: width, height, format, keypad flag, wheel zoom flag, pad buttons.
UI_PNL_ITEM_STRUCT ImageItem(int width, int height, int format, bool keypad, bool zoom)
{
    UI_PNL_ITEM_STRUCT item;
    item.blk_type = 103;
    item.blk_id = 30;
    item.blk_en = true;
    item.data_type = 9;
    // The size follows from the row length that ImgWgt itself reports, so an item made here
    // declares just what its image needs. For 100 x 50 in format 2 that is 300 * 50 = 15000 bytes.
    item.data_size = int(ImgWgt::LineBytes(width, format) * height);
    item.idata
        = { 0, width, height, format, keypad ? 1 : 0, zoom ? 1 : 0, 'J', 'K', 'L', 'U', 'I', 'O' };
    return item;
}

// Holds the four objects one image window works with. The item is declared before the window
// because the window is constructed from its address, so it is also destroyed after it.
class ImageFixture : public testing::Test
{
protected:
    // Gives a test a bound but still hidden window. The buffer gets its final size before SetData
    // receives its address. Tests may change the bytes later but must not resize the vector, since
    // that could move the memory away from the bound pointer.
    void Build(int width, int height, int format, bool keypad = false, bool zoom = false)
    {
        m_item = ImageItem(width, height, format, keypad, zoom);
        m_window = std::make_unique<ImgWindow>(&m_item, "Image", nullptr);
        m_window->resize(740, 420);
        m_buffer.assign(size_t(m_item.data_size), 0);
        // 7 is neither the pressed value 1 nor the released value 0, so a word that binding did
        // not clear can be recognised.
        std::fill(std::begin(m_block.keys), std::end(m_block.keys), 7);
        m_window->SetData(m_buffer.data(), &m_block);
    }
    // The assertion leaves only this helper when it fails, as it does in any void function, and
    // the calling test then carries on.
    void ShowAndWait()
    {
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // The refresh comes first so that bytes written to the buffer since the last one can reach the
    // frame. Callers take probe positions from the returned image's own width and height, not from
    // 740 x 420.
    QImage Frame()
    {
        m_window->UpdateWindow();
        return m_window->Image()->grabFramebuffer();
    }
    // Passes the angle delta with an empty pixel delta, and delivers the event synchronously, so
    // the result can be checked on the next line. One ordinary wheel notch is 120.
    void Wheel(QPoint angle, QPointF at = QPointF(0, 0))
    {
        QWheelEvent wheel(at, m_window->mapToGlobal(at.toPoint()), QPoint(), angle, Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_window->viewport(), &wheel);
    }
    // Builds the held buttons from the one button given, and none for a release. A right press
    // that follows a left press therefore lists only the right button as held, so the window has
    // to remember the left one itself.
    void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint at, QObject* target = nullptr)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, at, button, held, Qt::NoModifier);
        QApplication::sendEvent(target ? target : m_window->viewport(), &event);
    }
    // Counts words that are exactly 1. The filler value 7 is not counted, so a result of 0 alone
    // does not show that the words were cleared.
    int KeysDown() const
    {
        return int(std::count(std::begin(m_block.keys), std::end(m_block.keys), 1));
    }

    UI_PNL_ITEM_STRUCT m_item;
    std::unique_ptr<ImgWindow> m_window;
    std::vector<unsigned char> m_buffer;
    // The braces zero the whole block, and Build then overwrites just the key words.
    KB_MOUSE_DATA_STRUCT m_block {};
};

struct FormatCase
{
    const char* name;
    int format;
    std::vector<unsigned char> pixel; // bytes of one pixel as stored
    // Compared without the alpha byte.
    QRgb expected;
};

class Formats : public ImageFixture, public testing::WithParamInterface<FormatCase>
{
};

// All six pixels get the same colour, so the three probes must agree whatever the scaling does.
// One near each of two opposite corners and one in the middle show that the image fills the
// widget.
TEST_P(Formats, drawTheBufferOverTheWholeWidget)
{
    const FormatCase& c = GetParam();
    Build(3, 2, c.format);
    // Rows start at multiples of the reported row length, which need not equal three times the
    // pixel size. Any bytes beyond the three pixels stay 0.
    const int line = int(ImgWgt::LineBytes(3, c.format));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            std::copy(c.pixel.begin(), c.pixel.end(),
                m_buffer.begin() + y * line + x * int(c.pixel.size()));
    ShowAndWait();
    const QImage frame = Frame();
    ASSERT_FALSE(frame.isNull());
    for (const QPoint probe : { QPoint(10, 10), QPoint(frame.width() / 2, frame.height() / 2),
             QPoint(frame.width() - 10, frame.height() - 10) })
        EXPECT_EQ(frame.pixel(probe) & 0xFFFFFF, c.expected & 0xFFFFFF)
            << "at " << probe.x() << "," << probe.y() << " got " << std::hex << frame.pixel(probe);
}

// The bytes 00 7C form the little-endian word 0x7C00, whose five red bits are all set, giving 255
// red. Format 2 stores red first. Formats 7 and -1 store blue, green, red, alpha, so C0 40 20 FF
// is red 0x20, green 0x40, blue 0xC0.
INSTANTIATE_TEST_SUITE_P(Image, Formats,
    testing::Values(FormatCase { "grey", 0, { 128 }, qRgb(128, 128, 128) },
        FormatCase { "rgb555", 1, { 0x00, 0x7C }, qRgb(255, 0, 0) },
        FormatCase { "rgb888", 2, { 10, 200, 30 }, qRgb(10, 200, 30) },
        FormatCase { "argbCode7", 7, { 0xC0, 0x40, 0x20, 0xFF }, qRgb(0x20, 0x40, 0xC0) },
        FormatCase { "argbCodeMinus1", -1, { 0x30, 0x90, 0x60, 0xFF }, qRgb(0x60, 0x90, 0x30) }),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// The image is one red pixel followed by one blue one. The probe sits at a quarter of the width,
// which would be red if the whole image were shown, so blue there proves that the view rectangle
// was applied.
TEST_F(ImageFixture, viewRectangleShowsOnlyItsPart)
{
    Build(2, 1, 2);
    const unsigned char pixels[] = { 255, 0, 0, 0, 0, 255 };
    std::copy(std::begin(pixels), std::end(pixels), m_buffer.begin());
    ShowAndWait();
    m_window->Image()->SetViewRect(QRectF(1, 0, 1, 1));
    const QImage frame = Frame();
    EXPECT_EQ(frame.pixel(frame.width() / 4, frame.height() / 2) & 0xFFFFFF, 0x0000FFu);
}

// Does the steps of Build by hand, because the declared size has to be changed before the window
// is constructed.
TEST_F(ImageFixture, bufferTooSmallForTheImageIsNotBound)
{
    m_item = ImageItem(100, 50, 2, false, false);
    // One byte less than the 15000 the image needs.
    m_item.data_size = 100 * 3 * 50 - 1;
    m_window = std::make_unique<ImgWindow>(&m_item, "Image", nullptr);
    std::vector<unsigned char> buffer(size_t(m_item.data_size), 0xAB);
    std::fill(std::begin(m_block.keys), std::end(m_block.keys), 7);
    m_window->SetData(buffer.data(), &m_block);
    // The requirement comes from the image's dimensions, so it stays 15000 although the item
    // declares 14999.
    EXPECT_EQ(m_window->RequiredBytes(), 300 * 50);
    EXPECT_EQ(m_window->InputBlock(), nullptr);
    EXPECT_EQ(m_block.keys[0], 7) << "the input block is not cleared either";

    m_item = ImageItem(0, 10, 0, false, false);
    m_window = std::make_unique<ImgWindow>(&m_item, "Image", nullptr);
    m_window->SetData(buffer.data(), &m_block);
    EXPECT_EQ(m_window->InputBlock(), nullptr) << "a width below 1 binds nothing";
}

// The data size of an image item against the image it shows: 1 or less is the file's default
// and declares nothing (the image's own size is the buffer); above 1 it must hold the image.
struct DataSizeCase
{
    const char* name;
    int dataSize;
    // Whether SetData is expected to accept the buffer.
    bool bound;
};

class ImageDataSize : public ImageFixture, public testing::WithParamInterface<DataSizeCase>
{
};

// Three signs must agree in each case: the image is bound, the input block is bound, and the key
// words are cleared. A refusal has to leave all three untouched.
TEST_P(ImageDataSize, bindsUnlessADeclaredSizeIsTooSmall)
{
    m_item = ImageItem(100, 50, 2, false, false); // 15000 bytes
    m_item.data_size = GetParam().dataSize;
    m_window = std::make_unique<ImgWindow>(&m_item, "Image", nullptr);
    // The real buffer holds the full 15000 bytes in each case, whatever the item declares, because
    // a bound image is as large as its dimensions say.
    std::vector<unsigned char> buffer(100 * 3 * 50, 0xAB);
    std::fill(std::begin(m_block.keys), std::end(m_block.keys), 7);
    m_window->SetData(buffer.data(), &m_block);
    EXPECT_EQ(m_window->Image()->BoundImage() != nullptr, GetParam().bound);
    EXPECT_EQ(m_window->InputBlock() != nullptr, GetParam().bound);
    EXPECT_EQ(m_block.keys[0], GetParam().bound ? 0 : 7) << "cleared only when bound";
}

// The cases sit around both limits. 1 still declares nothing while 2 is a declared size and far
// too small, and 14999 fails where 15000 passes.
INSTANTIATE_TEST_SUITE_P(Items, ImageDataSize,
    testing::Values(DataSizeCase { "fileDefaultOne", 1, true }, DataSizeCase { "zero", 0, true },
        DataSizeCase { "negative", -4, true }, DataSizeCase { "exactSize", 15000, true },
        DataSizeCase { "larger", 20000, true }, DataSizeCase { "oneByteShort", 14999, false },
        DataSizeCase { "two", 2, false }),
    [](const testing::TestParamInfo<DataSizeCase>& info) { return std::string(info.param.name); });

TEST_F(ImageFixture, bindingClearsTheInputBlock)
{
    Build(4, 4, 0);
    EXPECT_EQ(m_window->InputBlock(), &m_block);
    EXPECT_EQ(KeysDown(), 0);
    // This is the check that shows the clearing, since word 100 held 7 before SetData.
    EXPECT_EQ(m_block.keys[100], 0);
}

// The native virtual key is 0x141. Its low byte, 0x141 & 0xFF = 0x41, picks the word, which is 1
// while the key is down and 0 after the release.
TEST_F(ImageFixture, keysWriteTheirLowByteWord)
{
    Build(4, 4, 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 0, 0x141, 0);
    QApplication::sendEvent(m_window.get(), &press);
    EXPECT_EQ(m_block.keys[0x41], 1);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 0, 0x141, 0);
    QApplication::sendEvent(m_window.get(), &release);
    EXPECT_EQ(m_block.keys[0x41], 0);
}

// Left is bit 1 and right is bit 2, so both together read 3 and releasing the right one leaves 1.
// A move without a button still updates the position words.
TEST_F(ImageFixture, buttonsSetAndClearTheirBitsOnly)
{
    Build(4, 4, 0);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, 5));
    EXPECT_EQ(m_block.buttons, 3);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, QPoint(5, 5));
    EXPECT_EQ(m_block.buttons, 1);
    Mouse(QEvent::MouseMove, Qt::NoButton, QPoint(17, 23));
    EXPECT_EQ(m_block.x, 17);
    EXPECT_EQ(m_block.y, 23);
}

// Horizontal and vertical turns add to the same word, and it accumulates: 120, then 240, then back
// to 120.
TEST_F(ImageFixture, wheelAddsTheWholeAngleDelta)
{
    Build(4, 4, 0);
    Wheel(QPoint(0, 120));
    EXPECT_EQ(m_block.wheel, 120);
    Wheel(QPoint(120, 0));
    EXPECT_EQ(m_block.wheel, 240);
    Wheel(QPoint(0, -120));
    EXPECT_EQ(m_block.wheel, 120);
}

// A forward notch multiplies the zoom by 0.9 and a backward one by 1.1: 1, 0.9, 0.81, 0.891. Two
// more backward notches would give 0.9801 and 1.07811, and the second is held at 1.
TEST_F(ImageFixture, wheelZoomStepsAndStops)
{
    Build(320, 240, 0, false, true);
    Wheel(QPoint(0, 120));
    EXPECT_DOUBLE_EQ(m_window->Zoom(), 0.9);
    Wheel(QPoint(0, 120));
    EXPECT_DOUBLE_EQ(m_window->Zoom(), 0.81);
    Wheel(QPoint(0, -120));
    EXPECT_DOUBLE_EQ(m_window->Zoom(), 0.891);
    Wheel(QPoint(0, -120));
    Wheel(QPoint(0, -120));
    EXPECT_DOUBLE_EQ(m_window->Zoom(), 1.0) << "never past the whole image";

    // About 32 notches reach the limit, so 100 are plenty. 320 * 0.9^32 is about 10.99 and one
    // more step would give 9.89. The height is already near 8.2 then, so it is the width that sets
    // the limit.
    for (int i = 0; i < 100; ++i)
        Wheel(QPoint(0, 120));
    const double zoom = m_window->Zoom();
    EXPECT_GT(zoom * 320, 10.0);
    EXPECT_LE(zoom * 0.9 * 320, 10.0) << "stops at the last zoom still above 10 pixels";
    EXPECT_DOUBLE_EQ(m_window->ViewSize().width(), zoom * 320);
}

TEST_F(ImageFixture, middleDragPansWithinTheImage)
{
    Build(320, 240, 0, false, true);
    Wheel(QPoint(0, 120), QPointF(160, 120)); // zoom 0.9: view 288 x 216
    const QPointF origin = m_window->Origin();
    Mouse(QEvent::MouseButtonPress, Qt::MiddleButton, QPoint(100, 100));
    Mouse(QEvent::MouseMove, Qt::MiddleButton, QPoint(110, 100));
    // Ten widget pixels count as 10 * 0.9 = 9 image pixels, and dragging right moves the origin
    // left. The maximum allows for an origin that started less than 9 from the edge.
    EXPECT_DOUBLE_EQ(m_window->Origin().x(), std::max(0.0, origin.x() - 10 * 0.9));
    for (int x = 110; x < 400; x += 10)
        Mouse(QEvent::MouseMove, Qt::MiddleButton, QPoint(x, 100));
    EXPECT_DOUBLE_EQ(m_window->Origin().x(), 0.0) << "never left of the image";
    for (int x = 400; x > -400; x -= 10)
        Mouse(QEvent::MouseMove, Qt::MiddleButton, QPoint(x, 100));
    // The view is 288 wide, so the origin can go no further than 32.
    EXPECT_DOUBLE_EQ(m_window->Origin().x(), 320 - 288.0) << "never past its right edge";
    Mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, QPoint(0, 100));
    const QPointF stopped = m_window->Origin();
    Mouse(QEvent::MouseMove, Qt::NoButton, QPoint(300, 100));
    EXPECT_EQ(m_window->Origin(), stopped) << "no pan after the release";
}

// The close is refused and the window itself stays visible. Only the image is hidden, and the next
// UpdateWindow brings it back.
TEST_F(ImageFixture, closeHidesTheImageUntilTheNextRefresh)
{
    Build(4, 4, 0);
    ShowAndWait();
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_FALSE(m_window->Image()->IsShown());
    m_window->UpdateWindow();
    EXPECT_TRUE(m_window->Image()->IsShown());
    EXPECT_EQ(m_window->wnd_class, BaseSubWindow::kImageWindow);
    EXPECT_EQ(m_window->sizeHint(), QSize(740, 420));
}

struct HintCase
{
    const char* name;
    int width, height;
    QSize hint;
};

class ImageSizeHint : public ImageFixture, public testing::WithParamInterface<HintCase>
{
};

// Both sides must fit, the width in 320 to 740 and the height in 240 to 420. If either is out of
// range, as with 800 x 300, the hint falls back to 740 x 420 as a whole.
TEST_P(ImageSizeHint, isTheImagesOwnSizeFrom320x240UpToTheStandardWindow)
{
    Build(GetParam().width, GetParam().height, 2);
    EXPECT_EQ(m_window->sizeHint(), GetParam().hint);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ImageSizeHint,
    testing::Values(HintCase { "tinyImage", 4, 4, QSize(740, 420) },
        HintCase { "belowTheSmallest", 160, 120, QSize(740, 420) },
        HintCase { "theSmallest", 320, 240, QSize(320, 240) },
        HintCase { "between", 640, 400, QSize(640, 400) },
        HintCase { "theStandardSize", 740, 420, QSize(740, 420) },
        HintCase { "widerThanTheStandard", 800, 300, QSize(740, 420) },
        HintCase { "tallerThanTheStandard", 320, 500, QSize(740, 420) }),
    [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

// Touches on the keypad of a 740 x 420 image surface.
class KeypadFixture : public ImageFixture
{
protected:
    // The surface gets its geometry explicitly, so pad and key rectangles do not depend on the
    // window's layout. UpdateData comes after that, so that it works with the new size.
    void SetUp() override
    {
        Build(320, 240, 0, true);
        ShowAndWait();
        m_window->Image()->setGeometry(0, 0, 740, 420);
        m_window->Image()->UpdateData();
        m_device = QTest::createTouchDevice();
    }
    QTouchEvent::TouchPoint Point(int id, QPointF at, Qt::TouchPointState state)
    {
        QTouchEvent::TouchPoint point(id);
        point.setPos(at);
        point.setState(state);
        return point;
    }
    // The event's state is the union of its points' states, for example released and stationary
    // when one of two fingers lifts. It goes to the window itself, not to the viewport as the
    // mouse helper does by default.
    void Touch(QEvent::Type type, const QList<QTouchEvent::TouchPoint>& points)
    {
        Qt::TouchPointStates states;
        for (const QTouchEvent::TouchPoint& p : points)
            states |= p.state();
        QTouchEvent event(type, m_device, Qt::NoModifier, states, points);
        QApplication::sendEvent(m_window.get(), &event);
    }
    // Angles run counter-clockwise from the right, hence the minus sign: widget y grows downwards.
    // A radius of 1 is the pad's rim. For 45 degrees and 0.5 on a pad 200 wide, the point is about
    // 35 right of and 35 above the centre.
    QPointF LeftPadAt(double degrees, double radii) const
    {
        const QRectF pad = m_window->Image()->LeftPad()->PadRect();
        const double r = radii * pad.width() / 2;
        return pad.center()
            + QPointF(r * std::cos(degrees * M_PI / 180), -r * std::sin(degrees * M_PI / 180));
    }
    QTouchDevice* m_device = nullptr;
};

// 45 degrees lies halfway between right, D, and up, W, so a diagonal holds both keys. The count of
// 2 rules out any further key.
TEST_F(KeypadFixture, touchUpRightOnTheLeftPadPressesDAndW)
{
    Touch(QEvent::TouchBegin, { Point(0, LeftPadAt(45, 0.5), Qt::TouchPointPressed) });
    EXPECT_EQ(m_block.keys['D'], 1);
    EXPECT_EQ(m_block.keys['W'], 1);
    EXPECT_EQ(KeysDown(), 2);
}

TEST_F(KeypadFixture, twoFingersPressBothAndLiftingReleasesAll)
{
    const QPointF space = m_window->Image()->KeyRect(ImgWgt::kSpace).center();
    const QRectF right = m_window->Image()->RightPad()->PadRect();
    // 0.3 of the height is 0.6 of the radius, straight above the centre.
    const QPointF up = right.center() - QPointF(0, right.height() * 0.3);
    Touch(QEvent::TouchBegin,
        { Point(0, space, Qt::TouchPointPressed), Point(1, up, Qt::TouchPointPressed) });
    EXPECT_EQ(m_block.keys[32], 1);
    EXPECT_EQ(m_block.keys[38], 1);
    EXPECT_EQ(KeysDown(), 2);

    // An update lists both fingers. The lifted one releases its key while the stationary one must
    // keep its own.
    Touch(QEvent::TouchUpdate,
        { Point(0, space, Qt::TouchPointReleased), Point(1, up, Qt::TouchPointStationary) });
    EXPECT_EQ(m_block.keys[32], 0);
    EXPECT_EQ(m_block.keys[38], 1);

    Touch(QEvent::TouchEnd, { Point(1, up, Qt::TouchPointReleased) });
    EXPECT_EQ(KeysDown(), 0);
}

// 0.2 of the radius lies in the dead centre and 1.1 beyond the rim. The second touch is a move of
// the same finger, so leaving the pad is covered too.
TEST_F(KeypadFixture, deadCentreAndFarOutsidePressNothing)
{
    Touch(QEvent::TouchBegin, { Point(0, LeftPadAt(30, 0.2), Qt::TouchPointPressed) });
    EXPECT_EQ(KeysDown(), 0);
    Touch(QEvent::TouchUpdate, { Point(0, LeftPadAt(30, 1.1), Qt::TouchPointMoved) });
    EXPECT_EQ(KeysDown(), 0);
}

TEST_F(KeypadFixture, mouseHeldKeysAreReleasedWithTheButton)
{
    const QPointF home = m_window->Image()->KeyRect(ImgWgt::kHome).center();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, home.toPoint());
    // Presses and moves that reach the window itself drive the keypad.
    Mouse(QEvent::MouseMove, Qt::LeftButton, home.toPoint(), m_window.get());
    EXPECT_EQ(m_block.keys[36], 1);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, home.toPoint());
    EXPECT_EQ(KeysDown(), 0);
    EXPECT_EQ(m_block.buttons, 0);
}

// The buffer is all zeros, which format 0 shows as black, so any green at the probe must come from
// the pad. The probe is 0.4 of the radius above the centre.
TEST_F(KeypadFixture, keypadIsDrawnOverTheImage)
{
    const QImage frame = Frame();
    const QRectF pad = m_window->Image()->LeftPad()->PadRect();
    // The pad's top spoke runs straight up from its centre in translucent green.
    const QRgb spoke
        = frame.pixel(int(pad.center().x()), int(pad.center().y() - pad.height() * 0.2));
    EXPECT_GT(qGreen(spoke), qRed(spoke));
    EXPECT_GT(qGreen(spoke), 50);
}

TEST(ImageWithoutKeypad, touchesChangeNoKeyWord)
{
    UI_PNL_ITEM_STRUCT item = ImageItem(8, 8, 0, false, false);
    ImgWindow window(&item, "Image", nullptr);
    window.resize(740, 420);
    std::vector<unsigned char> buffer(size_t(item.data_size));
    KB_MOUSE_DATA_STRUCT block {};
    window.SetData(buffer.data(), &block);
    // Set after SetData, because binding clears the words. It must still be 1 after the touch,
    // which shows that a window without a keypad neither presses nor releases keys.
    block.keys[32] = 1;
    QTouchEvent::TouchPoint point(0);
    point.setPos(QPointF(370, 300));
    point.setState(Qt::TouchPointPressed);
    QTouchEvent event(QEvent::TouchBegin, QTest::createTouchDevice(), Qt::NoModifier,
        Qt::TouchPointPressed, { point });
    QApplication::sendEvent(&window, &event);
    EXPECT_EQ(block.keys[32], 1);
}

} // namespace
