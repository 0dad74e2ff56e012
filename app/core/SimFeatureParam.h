#pragma once

#include <QString>
#include <cstdint>

// Feature settings taken from the launch items at start-up: window title, auto-run, the board
// master's port aliases and timing, the remote view and the UI refresh period. A plain record
// built on main's stack and copied field by field into the main window; nobody keeps a
// reference to it. The initial values are those of a launch list that names nothing.
struct SIM_FEATURE_PARAM
{
    QString port_alias_table; // board master's port-alias table
    QString title_suffix; // appended to the window title after " - "
    int32_t poll_period_ms = 100; // board master poll period
    int32_t reply_timeout_ms = 1000;
    int32_t retry_count = 3;
    int32_t ui_refresh_ms = 50; // UI timer and time-plot timers
    int32_t auto_run_delay_ms = -1; // -1: no auto-run
    int32_t rtv_enable = 0; // remote view: 0 off
    int32_t rtv_tcp = 0; // 0 UDP, other TCP
    int32_t rtv_encrypt = 0; // 0 plain, other enciphered
    QString rtv_address;
    QString rtv_base_port; // decimal text, converted where the server starts
};
