// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A span of a logger's recording store written to a file a block of frames
// at a time, from a timer, so that neither the program's memory nor its
// answer to the user follows the span's length. The file replaces the one
// chosen only once it is whole; a cancel or a failure leaves that as it was.

#include "core/errors.h"
#include "data/channelsettings.h"
#include "data/csvexport.h"
#include "data/recordingstore.h"
#include "data/savedfiledata.h"

#include <QString>

#include <memory>

class ReplacingFile;
class XlsxWriter;

class StoreExport {
public:
    enum class Form {
        LiveLog,    // the live log's own CSV: it opens again as a recording
        SpanishCsv, // CSV for a spreadsheet set to Spanish
        Excel       // a workbook; past a sheet's rows the data goes on further sheets
    };
    static constexpr qint64 kFramesPerStep = 20'000;

    StoreExport();
    ~StoreExport();

    // The frames of the store at `storePath` with PC times in [fromMs, toMs),
    // to `path`.
    Problem begin(const QString &storePath, qint64 fromMs, qint64 toMs, Form form, const ChannelSettings &channels,
                  const QString &path);
    // Writes up to `frames` more; the file is in place once done().
    Problem step(qint64 frames = kFramesPerStep);
    bool done() const { return m_done; }
    qint64 framesWritten() const;
    qint64 framesTotal() const { return m_total; }
    // Stops; the file chosen stays as it was.
    void cancel();

private:
    Problem stepCsv(qint64 frames);
    Problem fail(const Problem &problem);

    RecordingStore m_store;
    Form m_form = Form::LiveLog;
    ChannelSettings m_channels;
    AddedColumns m_added;
    qint64 m_nextMs = 0;
    qint64 m_toMs = 0;
    qint64 m_total = 0;
    qint64 m_written = 0;
    bool m_done = false;
    QString m_path;
    std::unique_ptr<ReplacingFile> m_file;
    std::unique_ptr<XlsxWriter> m_book;
    QString m_bookPath; // the workbook's own file until it is whole
};

// A span small enough for the data window (and from it the chart, the
// statistics, the report and its exports) as the live log of those frames
// reads: at most kTableFrames frames, else refused, saying how many it has.
constexpr qint64 kTableFrames = 129'000; // a live log at its limit
Outcome<SavedFile> storeSpanAsFile(const QString &storePath, qint64 fromMs, qint64 toMs, const QString &name);
