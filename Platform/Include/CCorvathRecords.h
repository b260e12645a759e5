/*
 * Each constructor appends its arguments to a JSON array through CArgsRecord's add overloads, and
 * Fill copies that array into the record's line. Every concrete class passes its record name to
 * CLogData and calls add in parameter order, so position in args is all that tells the arguments
 * apart. The overload chosen by an argument's declared type decides its JSON kind: texts become
 * strings, and the integer widths become signed or unsigned numbers. The three answer records
 * share CAnswerRecord, so all three write the same layout.
 */
#ifndef PLATFORM_CCORVATHRECORDS_H
#define PLATFORM_CCORVATHRECORDS_H

#include "CLogData.h"

#include <cstdint>

// The usage-log records of the title: each keeps its constructor arguments, in
// order, as the JSON array "args" of its line.  Texts are zero-terminated
// character data; a null text is written as "".
namespace LogData {
namespace Corvath {

class CArgsRecord : public CLogData {
public:
    // Assigns the collected array each time, replacing any "args" already in record. The stored
    // array is not changed, so Fill may run more than once.
    void Fill(Json::Value& record) const override { record["args"] = args; }

protected:
    // Starts as an empty array rather than null, so a record without arguments writes "args": [].
    explicit CArgsRecord(const std::string& name) : CLogData(name), args(Json::arrayValue) {}
    void add(const char* text) { args.append(Json::Value(text != nullptr ? text : "")); }
    void add(uint32_t number) { args.append(Json::Value(static_cast<Json::UInt>(number))); }
    void add(int32_t number) { args.append(Json::Value(static_cast<Json::Int>(number))); }
    // Bytes and 16-bit values are widened to Json UInt/Int so they come out as numbers, not
    // characters. Flag 1 writes 1, and achievement id -3 writes -3.
    void add(uint8_t byte) { args.append(Json::Value(static_cast<Json::UInt>(byte))); }
    void add(int16_t number) { args.append(Json::Value(static_cast<Json::Int>(number))); }

private:
    Json::Value args;
};

class CTitleStart : public CArgsRecord {
public:
    // For (7, "A", nullptr, 1), args is [7, "A", "", 1].
    CTitleStart(uint32_t productId, const char* partNumber, const char* packageVersion, uint8_t flag)
        : CArgsRecord("TitleStart")
    {
        add(productId);
        add(partNumber);
        add(packageVersion);
        add(flag);
    }
};

class CTitleExit : public CArgsRecord {
public:
    explicit CTitleExit(uint8_t exitCode) : CArgsRecord("TitleExit") { add(exitCode); }
};

class CGameStart : public CArgsRecord {
public:
    explicit CGameStart(const char* code) : CArgsRecord("GameStart") { add(code); }
};

class CGameExit : public CArgsRecord {
public:
    // Writes "args": [].
    CGameExit() : CArgsRecord("GameExit") {}
};

class CGameAreaStart : public CArgsRecord {
public:
    explicit CGameAreaStart(const char* areaId) : CArgsRecord("GameAreaStart") { add(areaId); }
};

class CGameAreaExit : public CArgsRecord {
public:
    CGameAreaExit() : CArgsRecord("GameAreaExit") {}
};

class CActivityStart : public CArgsRecord {
public:
    CActivityStart(const char* code, const char* detail, const char* level) : CArgsRecord("ActivityStart")
    {
        add(code);
        add(detail);
        add(level);
    }
};

class CActivityExit : public CArgsRecord {
public:
    // (-1, 2) gives [-1, 2]; the exit value keeps its sign through the int32_t overload.
    CActivityExit(int32_t exitValue, uint8_t reason) : CArgsRecord("ActivityExit")
    {
        add(exitValue);
        add(reason);
    }
};

// The three answer records: the question, then two texts.
class CAnswerRecord : public CArgsRecord {
protected:
    // Only the derived classes construct it. The name picks the record, and args is [questionId,
    // first, second].
    CAnswerRecord(const std::string& name, uint32_t questionId, const char* first, const char* second)
        : CArgsRecord(name)
    {
        add(questionId);
        add(first);
        add(second);
    }
};

class CCorrectAnswer : public CAnswerRecord {
public:
    CCorrectAnswer(uint32_t questionId, const char* first, const char* second)
        : CAnswerRecord("CorrectAnswer", questionId, first, second)
    {
    }
};

class CSemiCorrectAnswer : public CAnswerRecord {
public:
    CSemiCorrectAnswer(uint32_t questionId, const char* first, const char* second)
        : CAnswerRecord("SemiCorrectAnswer", questionId, first, second)
    {
    }
};

class CWrongAnswer : public CAnswerRecord {
public:
    CWrongAnswer(uint32_t questionId, const char* first, const char* second)
        : CAnswerRecord("WrongAnswer", questionId, first, second)
    {
    }
};

class CHintRequest : public CArgsRecord {
public:
    // Question id then text, like the answer records but with a single text.
    CHintRequest(uint32_t questionId, const char* text) : CArgsRecord("HintRequest")
    {
        add(questionId);
        add(text);
    }
};

class CLevelUp : public CArgsRecord {
public:
    explicit CLevelUp(const char* level) : CArgsRecord("LevelUp") { add(level); }
};

class CLevelDown : public CArgsRecord {
public:
    explicit CLevelDown(const char* level) : CArgsRecord("LevelDown") { add(level); }
};

class CAchievementEarned : public CArgsRecord {
public:
    explicit CAchievementEarned(int16_t achievementId) : CArgsRecord("AchievementEarned") { add(achievementId); }
};

} // namespace Corvath
} // namespace LogData

#endif
