#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the panel needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config binutils git clang-format
  # Qt 5.15
  qtbase5-dev qtbase5-dev-tools qtmultimedia5-dev qt3d5-dev libqt5sensors5-dev
  libqt5texttospeech5-dev qtdeclarative5-dev libqt5xmlpatterns5-dev libqt5opengl5-dev
  qml-module-qtquick2 qml-module-qtmultimedia
  # Qt Multimedia's backends: players, cameras (camerabin) and the test clips' codecs
  libqt5multimedia5-plugins gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  gstreamer1.0-plugins-bad gstreamer1.0-x gstreamer1.0-tools
  # GPS: Qt Positioning's NMEA source
  qtpositioning5-dev
  # imaging, drawings, compression
  libopencv-dev libdxflib-dev zlib1g-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev libqcustomplot-dev
  libqt5datavisualization5-dev
  libsodium-dev libssl-dev liblapack-dev libyuv-dev
  python3 python3-numpy python3-crcmod nodejs
  # DXF import: second reader for the fixtures, drawings for the robustness run
  python3-ezdxf librecad-data
  # vision: cascade files; a photograph with a face and a stereo pair
  opencv-data python3-skimage
  # fuzz targets: clang with libFuzzer and the sanitizer run-times
  clang libclang-rt-14-dev
  # sound and speech (Qt's audio back-ends come with the Multimedia plugins above): a PulseAudio
  # server (the tests and scripts/run.sh start one with null sinks when none runs) and its tools,
  # speech-dispatcher speaking with espeak-ng
  pulseaudio pulseaudio-utils speech-dispatcher
  speech-dispatcher-espeak-ng espeak-ng qtspeech5-speechd-plugin
  # windows and OpenGL without a screen
  xvfb xauth x11-apps x11-utils imagemagick xdotool libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  mesa-utils
  # a pseudo-terminal pair standing in for the example's serial adapter
  socat
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
