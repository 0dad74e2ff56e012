#pragma once

#include "app/views/ViewFamily.h"
#include "app/views/scenes/logic/Scene2DArrays.h"

#include <QList>
#include <QString>
#include <cstdint>

class Scene2dWindow;

// The 2-D scene family: one scene window per enabled scene item (block type 110) of a
// sub-window of type 8, each reset right after it is built. The model's scene callback reaches
// a window by its block id (Serve); the windows read the model's arrays from a run start until
// the run has ended (RunEnded), and forget them once the model thread has been joined
// (Release). The windows belong to their group areas.
//
// Threads: GUI thread, but Serve and RunEnded (model thread). The window list changes only
// while the panel is built, before the model thread starts.
class SceneFamily : public ViewFamily
{
public:
    static constexpr int kSubWindowType = 8;
    static constexpr int kSceneItem = 110;

    explicit SceneFamily(const QString& projectFolder);

    QVector<int> SubWindowTypes() const override { return { kSubWindowType }; }
    // Titled "<sub-window> - <item>", then " (<units>)" when the item has units.
    void Build(const SubWindowBuild& build) override;
    void Bind(ModelMemory& memory) override;
    void Refresh() override;
    void ResetWindows() override;
    void Release() override;

    // Model thread: the first window with that block id takes the arrays; false when none has.
    bool Serve(uint32_t blockId, const Scene2DArrays& arrays);
    // Model thread, at the end of a run: no window reads the model's arrays any more.
    void RunEnded();

    const QList<Scene2dWindow*>& Windows() const { return m_windows; }

private:
    QString m_projectFolder;
    QList<Scene2dWindow*> m_windows;
};
