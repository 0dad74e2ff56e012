// The camera viewfinder: a camera (or, on a desktop without one, the virtual camera's player)
// shown in a video output. grab_frame grabs the output at the requested resolution and hands the
// result back through camFrameReady; it answers false when no grab could be started, also while
// the output has had no picture yet (a grab then would be blank).
import QtQuick 2.0
import QtMultimedia 5.4

Item {
    id: viewer
    objectName: "cam_viewer"
    signal camFrameReady(var frame)
    property size grabSize: Qt.size(0, 0)

    Camera {
        id: camera
        cameraState: Camera.UnloadedState
    }

    MediaPlayer {
        id: virtualCamera
        loops: MediaPlayer.Infinite
        muted: true
    }

    VideoOutput {
        id: output
        source: camera
        autoOrientation: true
        visible: true
        anchors.fill: parent
    }

    function initialize(cam_device_name, width, height) {
        camera.stop()
        camera.deviceId = cam_device_name
        camera.viewfinder.resolution = Qt.size(width, height)
        grabSize = Qt.size(width, height)
        output.source = camera
        camera.start()
    }

    function initialize_virtual(media, width, height) {
        camera.stop()
        virtualCamera.stop()
        grabSize = Qt.size(width, height)
        // The output first: a pipeline's video sink needs the output's surface to exist.
        output.source = virtualCamera
        virtualCamera.source = media
        virtualCamera.play()
    }

    function grab_frame() {
        if (!viewer.visible || output.sourceRect.width <= 0)
            return false
        return output.grabToImage(function(result) { viewer.camFrameReady(result) }, grabSize)
    }
}
