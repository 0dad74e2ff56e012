/*
 * Replaces the helper process, the link and the clock with plain members, so the state machine can
 * be stepped without waiting. Tests set the public members and queue replies, run the client, then
 * read the calls with TakeLog, the payloads from m_sent and the messages with TakeReports. Reports
 * have a list of their own and do not appear in the call log.
 */
#pragma once

// A host for the BLE client's state machine: it writes every call into a log ("send 3 16",
// "start helper quiet", ...), answers with the helper state and the replies a test queues, and
// keeps a clock the test moves.
#include "app/devices/ble/logic/BleClientHost.h"

#include <QByteArray>
#include <deque>
#include <string>
#include <utility>
#include <vector>

class FakeBleHost : public BleClientHost
{
public:
    int64_t NowMs() override { return m_now; }
    void Report(int level, const QString& text) override
    {
        m_reports.push_back(std::to_string(level) + " " + text.toStdString());
    }
    bool HelperExists() override { return m_helper; }
    // Sets the flag that HelperExists reads, as DeleteHelper clears it. HelperState is independent
    // of this and stays at what the test chose.
    void StartHelper(bool reportMissing) override
    {
        m_helper = true;
        Note(reportMissing ? "start helper" : "start helper quiet");
    }
    int HelperState() override { return m_helperState; }
    void DeleteHelper() override
    {
        m_helper = false;
        Note("delete helper");
    }
    bool HelperEnding() override { return m_ending; }
    bool LinkExists() override { return m_link; }
    void CreateLink() override
    {
        m_link = true;
        Note("create link");
    }
    void DropLink() override
    {
        m_link = false;
        Note("drop link");
    }
    void FlushLink() override { Note("flush"); }
    uint8_t* SendBuffer(int64_t length) override
    {
        // The buffer grows but never shrinks. Growing may move it, so a pointer from an earlier
        // call is not valid after a larger request.
        if (int64_t(m_sendBuffer.size()) < length)
            m_sendBuffer.resize(size_t(length));
        return m_sendBuffer.data();
    }
    void Send(uint8_t type, int64_t length) override
    {
        // Copies the bytes, because the next message reuses the buffer. SendBuffer must have been
        // called with at least this length before, or the copy would read past the end.
        m_sent.emplace_back(
            type, QByteArray(reinterpret_cast<const char*>(m_sendBuffer.data()), int(length)));
        Note("send " + std::to_string(type) + " " + std::to_string(length));
    }
    void Resend() override { Note("resend"); }
    int64_t Receive(uint8_t& type, const uint8_t*& payload) override
    {
        // With no reply queued, type and payload are left as they were. A queued reply with an
        // empty payload also returns 0, but sets both.
        if (m_replies.empty())
            return 0;
        // The reply is kept in a member because payload points into it after the queue entry is
        // gone. It stays valid until a later Receive takes the next reply.
        m_current = m_replies.front();
        m_replies.pop_front();
        type = m_current.first;
        payload = reinterpret_cast<const uint8_t*>(m_current.second.constData());
        return m_current.second.size();
    }

    void Queue(uint8_t type, const QByteArray& payload) { m_replies.emplace_back(type, payload); }
    // The log since the last call.
    std::vector<std::string> TakeLog() { return std::exchange(m_log, {}); }
    std::vector<std::string> TakeReports() { return std::exchange(m_reports, {}); }

    // Moves only when a test assigns to it, so timeouts can be reached at once.
    int64_t m_now = 1000;
    int m_helperState = 1;
    bool m_helper = false;
    bool m_ending = false;
    bool m_link = false;
    std::vector<std::pair<uint8_t, QByteArray>> m_sent;

private:
    void Note(const std::string& what) { m_log.push_back(what); }

    std::vector<std::string> m_log;
    std::vector<std::string> m_reports;
    std::vector<uint8_t> m_sendBuffer;
    std::deque<std::pair<uint8_t, QByteArray>> m_replies;
    std::pair<uint8_t, QByteArray> m_current;
};
