/*
 * Collects received chunks and hands them out as a header, as single lines or as filtered sync
 * lines. append() checks line lengths before anything is stored, and the take functions just move
 * the read offset forward; the bytes already read are removed at the next append. Once a line is
 * too long, append() takes nothing more until clear().
 */
#include "MixerReceiveBuffer.h"

#include <cstring>

namespace Vorp {

void MixerReceiveBuffer::append(const QByteArray& chunk, int lineLimit)
{
    if (m_overlong)
        return;
    QByteArray bytes = chunk;
    if (bytes.contains('\r'))
        bytes.replace('\r', QByteArray());
    int lineStart = 0;
    int lastLine = m_lastLine;
    for (int end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n', lineStart)) {
        // With a limit of 10 and 8 bytes already waiting, "abc\n" makes a line of 11 and stops
        // here. The test after the loop then fails too, as it counts at least the same bytes.
        if (lastLine + end - lineStart > lineLimit)
            break;
        lastLine = 0;
        lineStart = end + 1;
    }
    if (lastLine + bytes.size() - lineStart > lineLimit) {
        m_overlong = true;
        // Without a line end in the taken part nothing is added, so the old count still holds.
        if (lineStart > 0)
            m_lastLine = 0;
        appendTaken(bytes.left(lineStart));
        return;
    }
    m_lastLine = lastLine + bytes.size() - lineStart;
    appendTaken(bytes);
}

void MixerReceiveBuffer::appendTaken(const QByteArray& chunk)
{
    if (m_read == m_data.size()) {
        m_data.clear();
        m_read = 0;
    } else if (m_read > 0) {
        m_data.remove(0, m_read);
        m_read = 0;
    }
    if (m_data.isEmpty())
        m_data = chunk; // shares the chunk's bytes
    else
        m_data.append(chunk);
}

MixerReceiveBuffer::Header MixerReceiveBuffer::takeHeader(int limit)
{
    // Carriage returns are gone by now, so an empty line is always two adjacent "\n".
    const int end = m_data.indexOf("\n\n", m_read);
    if (end < 0)
        return size() > limit ? Header::TooLong : Header::Incomplete;
    m_read = end + 2;
    return Header::Complete;
}

bool MixerReceiveBuffer::takeLine(QByteArray& line)
{
    const int end = m_data.indexOf('\n', m_read);
    if (end < 0)
        return false;
    line = m_data.mid(m_read, end - m_read);
    m_read = end + 1;
    return true;
}

bool MixerReceiveBuffer::dropLine()
{
    const int end = m_data.indexOf('\n', m_read);
    if (end < 0)
        return false;
    m_read = end + 1;
    return true;
}

bool MixerReceiveBuffer::startsWith(const QByteArray& prefix) const
{
    return size() >= prefix.size() && std::memcmp(m_data.constData() + m_read, prefix.constData(), prefix.size()) == 0;
}

bool MixerReceiveBuffer::contains(const QByteArray& text) const
{
    return m_data.indexOf(text, m_read) >= 0;
}

QList<QByteArray> MixerReceiveBuffer::takeSyncLines(const QList<QByteArray>& words, QList<QByteArray>* dropped)
{
    QList<QByteArray> lines;
    const int last = m_data.lastIndexOf('\n');
    if (last < m_read)
        return lines;
    // Only complete lines take part: an occurrence after the last "\n" has no
    // line end yet. The meter, analyser and snapshot lines need no cutting of
    // their own, as every complete line not cut here is dropped.
    QByteArray complete = m_data.mid(m_read, last + 1 - m_read);
    // Each word searches what the earlier ones left, so the result is ordered by word, not by
    // arrival. With the word "SETD^", "x^SETD^a^1\n" returns "SETD^a^1" and leaves "x^\n". The
    // "\n" stays so that neighbouring lines do not join, and a second occurrence in the same line
    // is part of the first cut.
    for (const QByteArray& word : words) {
        QByteArray rest;
        int copied = 0;
        int pos = complete.indexOf(word);
        while (pos >= 0) {
            const int end = complete.indexOf('\n', pos);
            lines.append(complete.mid(pos, end - pos));
            rest.append(complete.constData() + copied, pos - copied);
            copied = end;
            pos = complete.indexOf(word, end);
        }
        if (copied > 0) {
            rest.append(complete.constData() + copied, complete.size() - copied);
            complete = rest;
        }
    }
    // The unfinished line stays in the buffer, and m_lastLine still counts it.
    m_read = last + 1;
    if (dropped != nullptr) {
        for (const QByteArray& line : complete.split('\n'))
            if (!line.isEmpty())
                dropped->append(line);
    }
    return lines;
}

void MixerReceiveBuffer::clear()
{
    m_data.clear();
    m_read = 0;
    m_lastLine = 0;
    m_overlong = false;
}

} // namespace Vorp
