#pragma once

#include "app/views/ViewFamily.h"

#include <QList>

class ImgWindow;

// The image family: one image window per enabled image item (block type 103) of a sub-window of
// type 6, bound to the model's image and its input block. The windows belong to their group
// areas. GUI thread only.
class ImageFamily : public ViewFamily
{
public:
    static constexpr int kSubWindowType = 6;
    static constexpr int kImageItem = 103;

    QVector<int> SubWindowTypes() const override { return { kSubWindowType }; }
    // Titled "<sub-window> - <item>", then "(<units>)" when the item has units.
    void Build(const SubWindowBuild& build) override;
    void Bind(ModelMemory& memory) override;
    void Refresh() override;

    // The windows in creation order.
    const QList<ImgWindow*>& Windows() const { return m_windows; }

private:
    QList<ImgWindow*> m_windows;
};
