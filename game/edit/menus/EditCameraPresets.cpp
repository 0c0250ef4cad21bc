#include "game/edit/menus/EditCameraPresets.h"

#include <iterator>

#include "game/edit/EditTexts.h"

namespace {

using edit::kEditTextCameraPreset0;

// Still shots look at (-0.174, 6.116, 0.465) and at the points 3 to its left
// and right, their up vectors square to the view; the moves work around
// (-0.169, 6.158, 0) and its two side points (the tracking shots along
// z 3.465 -> 0.465). Each row's comment names its point and placement.
// clang-format off
constexpr EditCameraPreset kPresets[] = {
    // 0 centre, front
    {kEditTextCameraPreset0 + 0, 0,
     {-0.174f, 6.116f, 3.465f, -0.174f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f},
     {-0.174f, 6.116f, 3.465f, -0.174f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 1 centre, front left
    {kEditTextCameraPreset0 + 1, 0,
     {-2.474f, 6.316f, 3.365f, -0.174f, 6.116f, 0.465f, 0.034f, 0.999f, -0.042f},
     {-2.474f, 6.316f, 3.365f, -0.174f, 6.116f, 0.465f, 0.034f, 0.999f, -0.042f}, 0, 1.0f},
    // 2 centre, front right
    {kEditTextCameraPreset0 + 2, 0,
     {2.126f, 6.316f, 3.365f, -0.174f, 6.116f, 0.465f, -0.034f, 0.999f, -0.042f},
     {2.126f, 6.316f, 3.365f, -0.174f, 6.116f, 0.465f, -0.034f, 0.999f, -0.042f}, 0, 1.0f},
    // 3 centre, high front left
    {kEditTextCameraPreset0 + 3, 0,
     {-2.481f, 7.701f, 4.098f, -0.174f, 6.116f, 0.465f, 0.185f, 0.938f, -0.292f},
     {-2.481f, 7.701f, 4.098f, -0.174f, 6.116f, 0.465f, 0.185f, 0.938f, -0.292f}, 0, 1.0f},
    // 4 centre, high front right
    {kEditTextCameraPreset0 + 4, 0,
     {2.133f, 7.701f, 4.098f, -0.174f, 6.116f, 0.465f, -0.185f, 0.938f, -0.292f},
     {2.133f, 7.701f, 4.098f, -0.174f, 6.116f, 0.465f, -0.185f, 0.938f, -0.292f}, 0, 1.0f},
    // 5 centre, far front
    {kEditTextCameraPreset0 + 5, 0,
     {-0.174f, 6.716f, 7.965f, -0.174f, 6.116f, 0.465f, 0.0f, 0.997f, -0.08f},
     {-0.174f, 6.716f, 7.965f, -0.174f, 6.116f, 0.465f, 0.0f, 0.997f, -0.08f}, 0, 1.0f},
    // 6 centre, low left
    {kEditTextCameraPreset0 + 6, 0,
     {-2.374f, 5.316f, 3.865f, -0.174f, 6.116f, 0.465f, -0.105f, 0.981f, 0.163f},
     {-2.374f, 5.316f, 3.865f, -0.174f, 6.116f, 0.465f, -0.105f, 0.981f, 0.163f}, 0, 1.0f},
    // 7 centre, low right
    {kEditTextCameraPreset0 + 7, 0,
     {2.026f, 5.316f, 3.865f, -0.174f, 6.116f, 0.465f, 0.105f, 0.981f, 0.163f},
     {2.026f, 5.316f, 3.865f, -0.174f, 6.116f, 0.465f, 0.105f, 0.981f, 0.163f}, 0, 1.0f},
    // 8 centre, behind left
    {kEditTextCameraPreset0 + 8, 0,
     {-2.574f, 6.716f, -2.935f, -0.174f, 6.116f, 0.465f, 0.082f, 0.99f, 0.117f},
     {-2.574f, 6.716f, -2.935f, -0.174f, 6.116f, 0.465f, 0.082f, 0.99f, 0.117f}, 0, 1.0f},
    // 9 centre, behind right
    {kEditTextCameraPreset0 + 9, 0,
     {2.226f, 6.716f, -2.935f, -0.174f, 6.116f, 0.465f, -0.082f, 0.99f, 0.117f},
     {2.226f, 6.716f, -2.935f, -0.174f, 6.116f, 0.465f, -0.082f, 0.99f, 0.117f}, 0, 1.0f},
    // 10 left, front
    {kEditTextCameraPreset0 + 10, 0,
     {-3.174f, 6.116f, 3.465f, -3.174f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f},
     {-3.174f, 6.116f, 3.465f, -3.174f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 11 left, front left
    {kEditTextCameraPreset0 + 11, 0,
     {-5.474f, 6.316f, 3.365f, -3.174f, 6.116f, 0.465f, 0.034f, 0.999f, -0.042f},
     {-5.474f, 6.316f, 3.365f, -3.174f, 6.116f, 0.465f, 0.034f, 0.999f, -0.042f}, 0, 1.0f},
    // 12 left, front right
    {kEditTextCameraPreset0 + 12, 0,
     {-0.874f, 6.316f, 3.365f, -3.174f, 6.116f, 0.465f, -0.034f, 0.999f, -0.042f},
     {-0.874f, 6.316f, 3.365f, -3.174f, 6.116f, 0.465f, -0.034f, 0.999f, -0.042f}, 0, 1.0f},
    // 13 left, high front left
    {kEditTextCameraPreset0 + 13, 0,
     {-5.481f, 7.701f, 4.098f, -3.174f, 6.116f, 0.465f, 0.185f, 0.938f, -0.292f},
     {-5.481f, 7.701f, 4.098f, -3.174f, 6.116f, 0.465f, 0.185f, 0.938f, -0.292f}, 0, 1.0f},
    // 14 left, high front right
    {kEditTextCameraPreset0 + 14, 0,
     {-0.867f, 7.701f, 4.098f, -3.174f, 6.116f, 0.465f, -0.185f, 0.938f, -0.292f},
     {-0.867f, 7.701f, 4.098f, -3.174f, 6.116f, 0.465f, -0.185f, 0.938f, -0.292f}, 0, 1.0f},
    // 15 left, far front
    {kEditTextCameraPreset0 + 15, 0,
     {-3.174f, 6.716f, 7.965f, -3.174f, 6.116f, 0.465f, 0.0f, 0.997f, -0.08f},
     {-3.174f, 6.716f, 7.965f, -3.174f, 6.116f, 0.465f, 0.0f, 0.997f, -0.08f}, 0, 1.0f},
    // 16 left, low left
    {kEditTextCameraPreset0 + 16, 0,
     {-5.374f, 5.316f, 3.865f, -3.174f, 6.116f, 0.465f, -0.105f, 0.981f, 0.163f},
     {-5.374f, 5.316f, 3.865f, -3.174f, 6.116f, 0.465f, -0.105f, 0.981f, 0.163f}, 0, 1.0f},
    // 17 left, low right
    {kEditTextCameraPreset0 + 17, 0,
     {-0.974f, 5.316f, 3.865f, -3.174f, 6.116f, 0.465f, 0.105f, 0.981f, 0.163f},
     {-0.974f, 5.316f, 3.865f, -3.174f, 6.116f, 0.465f, 0.105f, 0.981f, 0.163f}, 0, 1.0f},
    // 18 left, behind left
    {kEditTextCameraPreset0 + 18, 0,
     {-5.574f, 6.716f, -2.935f, -3.174f, 6.116f, 0.465f, 0.082f, 0.99f, 0.117f},
     {-5.574f, 6.716f, -2.935f, -3.174f, 6.116f, 0.465f, 0.082f, 0.99f, 0.117f}, 0, 1.0f},
    // 19 left, behind right
    {kEditTextCameraPreset0 + 19, 0,
     {-0.774f, 6.716f, -2.935f, -3.174f, 6.116f, 0.465f, -0.082f, 0.99f, 0.117f},
     {-0.774f, 6.716f, -2.935f, -3.174f, 6.116f, 0.465f, -0.082f, 0.99f, 0.117f}, 0, 1.0f},
    // 20 right, front
    {kEditTextCameraPreset0 + 20, 0,
     {2.826f, 6.116f, 3.465f, 2.826f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f},
     {2.826f, 6.116f, 3.465f, 2.826f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 21 right, front left
    {kEditTextCameraPreset0 + 21, 0,
     {0.526f, 6.316f, 3.365f, 2.826f, 6.116f, 0.465f, 0.034f, 0.999f, -0.042f},
     {0.526f, 6.316f, 3.365f, 2.826f, 6.116f, 0.465f, 0.034f, 0.999f, -0.042f}, 0, 1.0f},
    // 22 right, front right
    {kEditTextCameraPreset0 + 22, 0,
     {5.126f, 6.316f, 3.365f, 2.826f, 6.116f, 0.465f, -0.034f, 0.999f, -0.042f},
     {5.126f, 6.316f, 3.365f, 2.826f, 6.116f, 0.465f, -0.034f, 0.999f, -0.042f}, 0, 1.0f},
    // 23 right, high front left
    {kEditTextCameraPreset0 + 23, 0,
     {0.519f, 7.701f, 4.098f, 2.826f, 6.116f, 0.465f, 0.185f, 0.938f, -0.292f},
     {0.519f, 7.701f, 4.098f, 2.826f, 6.116f, 0.465f, 0.185f, 0.938f, -0.292f}, 0, 1.0f},
    // 24 right, high front right
    {kEditTextCameraPreset0 + 24, 0,
     {5.133f, 7.701f, 4.098f, 2.826f, 6.116f, 0.465f, -0.185f, 0.938f, -0.292f},
     {5.133f, 7.701f, 4.098f, 2.826f, 6.116f, 0.465f, -0.185f, 0.938f, -0.292f}, 0, 1.0f},
    // 25 right, far front
    {kEditTextCameraPreset0 + 25, 0,
     {2.826f, 6.716f, 7.965f, 2.826f, 6.116f, 0.465f, 0.0f, 0.997f, -0.08f},
     {2.826f, 6.716f, 7.965f, 2.826f, 6.116f, 0.465f, 0.0f, 0.997f, -0.08f}, 0, 1.0f},
    // 26 right, low left
    {kEditTextCameraPreset0 + 26, 0,
     {0.626f, 5.316f, 3.865f, 2.826f, 6.116f, 0.465f, -0.105f, 0.981f, 0.163f},
     {0.626f, 5.316f, 3.865f, 2.826f, 6.116f, 0.465f, -0.105f, 0.981f, 0.163f}, 0, 1.0f},
    // 27 right, low right
    {kEditTextCameraPreset0 + 27, 0,
     {5.026f, 5.316f, 3.865f, 2.826f, 6.116f, 0.465f, 0.105f, 0.981f, 0.163f},
     {5.026f, 5.316f, 3.865f, 2.826f, 6.116f, 0.465f, 0.105f, 0.981f, 0.163f}, 0, 1.0f},
    // 28 right, behind left
    {kEditTextCameraPreset0 + 28, 0,
     {0.426f, 6.716f, -2.935f, 2.826f, 6.116f, 0.465f, 0.082f, 0.99f, 0.117f},
     {0.426f, 6.716f, -2.935f, 2.826f, 6.116f, 0.465f, 0.082f, 0.99f, 0.117f}, 0, 1.0f},
    // 29 right, behind right
    {kEditTextCameraPreset0 + 29, 0,
     {5.226f, 6.716f, -2.935f, 2.826f, 6.116f, 0.465f, -0.082f, 0.99f, 0.117f},
     {5.226f, 6.716f, -2.935f, 2.826f, 6.116f, 0.465f, -0.082f, 0.99f, 0.117f}, 0, 1.0f},
    // 30 centre, orbit to the right
    {kEditTextCameraPreset0 + 30, 24,
     {-0.169f, 6.158f, 6.359f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {6.189f, 6.158f, -0.059f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 31 centre, orbit to the left
    {kEditTextCameraPreset0 + 31, 24,
     {-0.169f, 6.158f, 6.359f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {-6.527f, 6.158f, -0.059f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 32 centre, track to the right
    {kEditTextCameraPreset0 + 32, 24,
     {-6.5f, 6.116f, 3.465f, -6.5f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f},
     {6.5f, 6.116f, 3.465f, 6.5f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 33 centre, track to the left
    {kEditTextCameraPreset0 + 33, 24,
     {6.5f, 6.116f, 3.465f, 6.5f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f},
     {-6.5f, 6.116f, 3.465f, -6.5f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 34 centre, crane up
    {kEditTextCameraPreset0 + 34, 24,
     {-0.169f, 4.958f, 6.0f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {-0.169f, 9.958f, 6.0f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 35 centre, crane down
    {kEditTextCameraPreset0 + 35, 24,
     {-0.169f, 9.958f, 6.0f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {-0.169f, 4.958f, 6.0f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 36 centre, push in
    {kEditTextCameraPreset0 + 36, 24,
     {-0.169f, 6.458f, 12.0f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {-0.169f, 6.258f, 4.0f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 37 centre, pull out
    {kEditTextCameraPreset0 + 37, 24,
     {-0.169f, 6.258f, 4.0f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {-0.169f, 6.458f, 12.0f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 38 centre, sweep across the front (at 4.5 either side)
    {kEditTextCameraPreset0 + 38, 24,
     {-4.669f, 6.458f, 4.5f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {4.331f, 6.458f, 4.5f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 39 centre, high sweep
    {kEditTextCameraPreset0 + 39, 24,
     {-5.169f, 10.958f, 5.0f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {4.831f, 10.958f, 5.0f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 40 centre, rising sweep
    {kEditTextCameraPreset0 + 40, 24,
     {4.831f, 5.558f, 4.0f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {-4.169f, 9.558f, 5.0f, -0.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 41 left, orbit to the right
    {kEditTextCameraPreset0 + 41, 24,
     {-3.169f, 6.158f, 6.359f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {3.189f, 6.158f, -0.059f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 42 left, orbit to the left
    {kEditTextCameraPreset0 + 42, 24,
     {-3.169f, 6.158f, 6.359f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {-9.527f, 6.158f, -0.059f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 43 left, track to the right
    {kEditTextCameraPreset0 + 43, 24,
     {-9.5f, 6.116f, 3.465f, -9.5f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f},
     {3.5f, 6.116f, 3.465f, 3.5f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 44 left, track to the left
    {kEditTextCameraPreset0 + 44, 24,
     {3.5f, 6.116f, 3.465f, 3.5f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f},
     {-9.5f, 6.116f, 3.465f, -9.5f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 45 left, crane up
    {kEditTextCameraPreset0 + 45, 24,
     {-3.169f, 4.958f, 6.0f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {-3.169f, 9.958f, 6.0f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 46 left, crane down
    {kEditTextCameraPreset0 + 46, 24,
     {-3.169f, 9.958f, 6.0f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {-3.169f, 4.958f, 6.0f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 47 left, push in
    {kEditTextCameraPreset0 + 47, 24,
     {-3.169f, 6.458f, 12.0f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {-3.169f, 6.258f, 4.0f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 48 left, pull out
    {kEditTextCameraPreset0 + 48, 24,
     {-3.169f, 6.258f, 4.0f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {-3.169f, 6.458f, 12.0f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 49 left, sweep across the front (at 4.5 either side)
    {kEditTextCameraPreset0 + 49, 24,
     {-7.669f, 6.458f, 4.5f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {1.331f, 6.458f, 4.5f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 50 left, high sweep
    {kEditTextCameraPreset0 + 50, 24,
     {-8.169f, 10.958f, 5.0f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {1.831f, 10.958f, 5.0f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 51 left, rising sweep
    {kEditTextCameraPreset0 + 51, 24,
     {1.831f, 5.558f, 4.0f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {-7.169f, 9.558f, 5.0f, -3.169f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 52 right, orbit to the right
    {kEditTextCameraPreset0 + 52, 24,
     {2.831f, 6.158f, 6.359f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {9.189f, 6.158f, -0.059f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 53 right, orbit to the left
    {kEditTextCameraPreset0 + 53, 24,
     {2.831f, 6.158f, 6.359f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {-3.527f, 6.158f, -0.059f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 54 right, track to the right
    {kEditTextCameraPreset0 + 54, 24,
     {-3.5f, 6.116f, 3.465f, -3.5f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f},
     {9.5f, 6.116f, 3.465f, 9.5f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 55 right, track to the left
    {kEditTextCameraPreset0 + 55, 24,
     {9.5f, 6.116f, 3.465f, 9.5f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f},
     {-3.5f, 6.116f, 3.465f, -3.5f, 6.116f, 0.465f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 56 right, crane up
    {kEditTextCameraPreset0 + 56, 24,
     {2.831f, 4.958f, 6.0f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {2.831f, 9.958f, 6.0f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 57 right, crane down
    {kEditTextCameraPreset0 + 57, 24,
     {2.831f, 9.958f, 6.0f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {2.831f, 4.958f, 6.0f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 58 right, push in
    {kEditTextCameraPreset0 + 58, 24,
     {2.831f, 6.458f, 12.0f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {2.831f, 6.258f, 4.0f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 59 right, pull out
    {kEditTextCameraPreset0 + 59, 24,
     {2.831f, 6.258f, 4.0f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {2.831f, 6.458f, 12.0f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 60 right, sweep across the front (at 4.5 either side)
    {kEditTextCameraPreset0 + 60, 24,
     {-1.669f, 6.458f, 4.5f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {7.331f, 6.458f, 4.5f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 61 right, high sweep
    {kEditTextCameraPreset0 + 61, 24,
     {-2.169f, 10.958f, 5.0f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {7.831f, 10.958f, 5.0f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
    // 62 right, rising sweep
    {kEditTextCameraPreset0 + 62, 24,
     {7.831f, 5.558f, 4.0f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f},
     {-1.169f, 9.558f, 5.0f, 2.831f, 6.158f, 0.0f, 0.0f, 1.0f, 0.0f}, 0, 1.0f},
};
// clang-format on
static_assert(std::size(kPresets) == kEditCameraPresets, "63 preset shots");

}  // namespace

const EditCameraPreset& EditCameraPresets(int32_t row) {
  return kPresets[row >= 0 && row < kEditCameraPresets ? row : 0];
}

void SetCameraFromFloats(CKruEditData::CameraKey* camera, const float (&floats)[9]) {
  camera->eye = {floats[0], floats[1], floats[2]};
  camera->target = {floats[3], floats[4], floats[5]};
  camera->up = {floats[6], floats[7], floats[8]};
}
