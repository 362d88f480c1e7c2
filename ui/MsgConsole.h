#pragma once

#include "ui/TColor.h"

#include <QTextEdit>

#include <string>

// The colour log: a line, or a piece of a line, at a time, each in the colour of the caller,
// at most MaxLineCnt lines, optionally stamped with the date and time.
class TMsgConsole : public QTextEdit {
    Q_OBJECT
public:
    explicit TMsgConsole(QWidget* parent = nullptr);

    // Both return the number of lines held afterwards; clNone keeps the current colour.
    int AddLine(const QString& text, TColor colour);
    int Add(const QString& text, TColor colour);

    int GetMaxLineCnt() const { return maxLineCnt_; }
    // 0 or less is ignored.
    void SetMaxLineCnt(int count);
    bool GetHasTimeStamp() const { return hasTimeStamp_; }
    void SetHasTimeStamp(bool on) { hasTimeStamp_ = on; }

    bool bAppendMode = false;

    // Empties the console.
    void Clear();
    int LineCount() const { return lineCount_; }
    QString LineText(int index) const;
    // The whole log as rich text; SaveRtf writes it so that a failed save keeps the old file.
    std::string ToRtf() const;
    bool SaveRtf(const QString& path) const;

private:
    QTextCharFormat CurrentFormat(TColor colour);
    void DeleteFirstLine();
    void DeleteLastLine();
    void DropLineForLimit(bool first);
    int Repainted();

    int maxLineCnt_ = 1000;
    TColor currentColour_ = clBlack;
    bool hasTimeStamp_ = true;
    int lineCount_ = 0;
};
