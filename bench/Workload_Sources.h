// The source texts of the nine workloads that the side-by-side comparison with other engines runs
// (the game folders of the performance kit), copied verbatim so that the benchmarks compile the
// same code the packed games run.
#pragma once

// a_fib/create.txt
inline constexpr const char* kAFibCreate = R"(// (a) recursive fib(32); same as lua/a_fib.lua
var t0, r, ms;
t0 = (current_time * 1000);
r = scr_fib(32);
ms = ((current_time * 1000) - t0) / 1000;
show_debug_message("RESULT_MS " + string(ms));
show_debug_message("CHECK " + string(r));
game_end();
)";

// a_fib/scripts/scr_fib.txt
inline constexpr const char* kAFibScript = R"(// fib(n), recursive; same as lua/a_fib.lua
if (argument0 < 2) return argument0;
return scr_fib(argument0 - 1) + scr_fib(argument0 - 2);
)";

// b_loop/create.txt
inline constexpr const char* kBLoopCreate = R"(// (b) 10,000,000 iterations: additions, a multiplication, a comparison and a
// branch on local variables; same as lua/b_loop.lua
var t0, ms, i, a, s, c;
t0 = (current_time * 1000);
a = 0;
s = 0;
c = 0;
for (i = 0; i < 10000000; i += 1) {
    a = a + 1;
    if (a >= 100) {
        a = 0;
        c = c + 1;
    }
    s = s + a * 2.5 + 1;
}
ms = ((current_time * 1000) - t0) / 1000;
show_debug_message("RESULT_MS " + string(ms));
show_debug_message("CHECK " + string(s) + " " + string(c));
game_end();
)";

// c_concat/create.txt
inline constexpr const char* kCConcatCreate = R"(// (c) build a string by concatenating 100,000 short pieces one at a time;
// same as lua/c_concat.lua
var t0, ms, i, s;
t0 = (current_time * 1000);
s = "";
for (i = 0; i < 100000; i += 1) {
    s = s + "ab";
}
ms = ((current_time * 1000) - t0) / 1000;
show_debug_message("RESULT_MS " + string(ms));
show_debug_message("CHECK " + string(string_length(s)));
game_end();
)";

// d_array2d/create.txt
inline constexpr const char* kDArray2dCreate = R"(// (d) fill a 1000x1000 2-D array with i + j, then sum it; same as lua/d_array2d.lua
var t0, ms, i, j, a, sum;
t0 = (current_time * 1000);
for (i = 0; i < 1000; i += 1) {
    for (j = 0; j < 1000; j += 1) {
        a[i, j] = i + j;
    }
}
sum = 0;
for (i = 0; i < 1000; i += 1) {
    for (j = 0; j < 1000; j += 1) {
        sum = sum + a[i, j];
    }
}
ms = ((current_time * 1000) - t0) / 1000;
show_debug_message("RESULT_MS " + string(ms));
show_debug_message("CHECK " + string(sum));
game_end();
)";

// e_map/create.txt
inline constexpr const char* kEMapCreate = R"(// (e) insert 200,000 string keys into a ds_map and look each one up; the keys
// "k0".."k199999" are made before the clock starts; same as lua/e_map.lua
var t0, ms, i, keys, m, sum;
for (i = 0; i < 200000; i += 1) {
    keys[i] = "k" + string(i);
}
t0 = (current_time * 1000);
m = ds_map_create();
for (i = 0; i < 200000; i += 1) {
    ds_map_add(m, keys[i], i);
}
sum = 0;
for (i = 0; i < 200000; i += 1) {
    sum = sum + ds_map_find_value(m, keys[i]);
}
ms = ((current_time * 1000) - t0) / 1000;
show_debug_message("RESULT_MS " + string(ms));
show_debug_message("CHECK " + string(sum));
ds_map_destroy(m);
game_end();
)";

// f_calls/create.txt
inline constexpr const char* kFCallsCreate = R"(// (f) call a small script with 3 arguments 10,000,000 times; same as lua/f_calls.lua
var t0, ms, i, sum;
t0 = (current_time * 1000);
sum = 0;
for (i = 0; i < 10000000; i += 1) {
    sum = sum + scr_add3(i, 2, 3);
}
ms = ((current_time * 1000) - t0) / 1000;
show_debug_message("RESULT_MS " + string(ms));
show_debug_message("CHECK " + string(sum));
game_end();
)";

// f_calls/scripts/scr_add3.txt
inline constexpr const char* kFCallsScript = R"(// a + b * c; same as add3 in lua/f_calls.lua
return argument0 + argument1 * argument2;
)";

// g_move/ctrl_create.txt
inline constexpr const char* kGMoveCtrlCreate = R"(// (g) 20,000 instances that move in their Step event; same as love/g_move.
// The room speed of 10000 leaves the frame loop no time to wait (unpaced).
var i, inst;
for (i = 0; i < 20000; i += 1) {
    inst = instance_create((i * 37) mod 800, (i * 53) mod 600, obj_mover);
    inst.vx = (i mod 7) - 3 + 0.5;
    inst.vy = (i mod 5) - 2 + 0.25;
}
frame = 0;
t0 = 0;
)";

// g_move/ctrl_step.txt (h_draw and h_instances have the same file)
inline constexpr const char* kFrameTimingStep = R"(// Frame timing, same as love/run_common.lua: wall time from the step of
// frame 60 to the step of frame 360, divided by 300 frames.
frame += 1;
if (frame == 60) t0 = (current_time * 1000);
if (frame == 360) {
    show_debug_message("RESULT_MS " + string(((current_time * 1000) - t0) / 1000 / 300));
    game_end();
}
)";

// g_move/mover_step.txt
inline constexpr const char* kGMoveMoverStep = R"(// x += vx with wrap-around at the room edge; same as Mover:step in love/g_move
x += vx;
if (x >= room_width) x -= room_width; else if (x < 0) x += room_width;
y += vy;
if (y >= room_height) y -= room_height; else if (y < 0) y += room_height;
)";

// h_draw/ctrl_create.txt
inline constexpr const char* kHDrawCtrlCreate = R"(// (h) 10,000 16x16 sprites drawn per frame with draw_sprite from one Draw
// event (normal blending); same as love/h_draw.
var i;
for (i = 0; i < 10000; i += 1) {
    xs[i] = (i * 37) mod 784;
    ys[i] = (i * 53) mod 584;
}
frame = 0;
t0 = 0;
)";

// h_draw/ctrl_draw.txt
inline constexpr const char* kHDrawCtrlDraw = R"(var i;
for (i = 0; i < 10000; i += 1) {
    draw_sprite(spr_dot, 0, xs[i], ys[i]);
}
)";

// h_instances/ctrl_create.txt
inline constexpr const char* kHInstancesCtrlCreate = R"(// (h, instances) 10,000 instances of an object with a 16x16 sprite and no Draw
// event, so the room's draw pass draws each one's sprite; compare with love/h_draw.
var i;
for (i = 0; i < 10000; i += 1) {
    instance_create((i * 37) mod 784, (i * 53) mod 584, obj_dot);
}
frame = 0;
t0 = 0;
)";
