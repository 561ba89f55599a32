#pragma once

#include "ais/AISMessageBase.h"

#include <QStringList>
#include <initializer_list>
#include <vector>

// The tab-separated text form of a message: columns 0 and 1 are the repeat indicator and the station ID, the
// class's columns follow from 2 on. Each column is a field of one of the class's tables, marked with InColumn.

// The cell of a numeric field (every format but CF_T and CF_H) for its raw value.
QString AISFormatCell(TAISCellFormat LCell, uint32_t LRaw);
// Reads a numeric cell into a raw value (the low 32 bits of the number); false when the cell is no value of
// its format. CF_B never fails: any text but "TRUE" in any letter case is False.
bool AISParseCell(TAISCellFormat LCell, const QString& LText, uint32_t& LRaw);
// The cell holds a number from 0 to the largest that LBits bits carry.
bool AISCellFits(const QString& LText, uint8_t LBits);
// A text as one cell: the characters that would break the row (TAB, CR, LF) become blanks.
QString AISTextCell(const QString& LText);
// Bytes as two upper-case hexadecimal digits each, one blank between bytes, and back.
QString AISHexCell(const QByteArray& LBytes);
QByteArray AISHexCellBytes(const QString& LText);

// Upper-case hexadecimal of a 32-bit value, zero-padded to at least LDigits digits.
QString AISHex(uint32_t LValue, int LDigits);
// Test-script entries of a byte array: one entry per group of four bytes, the last completed with zeros.
void AISAddDataWords(QList<TTestScriptType>& LEntries, const QByteArray& LBytes, const QString& LLabel);

// The columns of one class, gathered from its tables.
template <class TMsg>
class TAISTextForm {
public:
    // LMainCount: the column count of a row without its trailing spare columns; the full count is one more
    // than the highest column of the tables.
    TAISTextForm(std::initializer_list<std::span<const TAISField<TMsg>>> LTables, int LMainCount)
        : FMainCount(LMainCount)
    {
        for (std::span<const TAISField<TMsg>> table : LTables) {
            for (const TAISField<TMsg>& f : table) {
                if (f.Column < 0)
                    continue;
                if (size_t(f.Column) >= FColumns.size())
                    FColumns.resize(size_t(f.Column) + 1, nullptr);
                FColumns[size_t(f.Column)] = &f;
            }
        }
    }

    int MainCount() const { return FMainCount; }
    int FullCount() const { return int(FColumns.size()); }
    // The field of a column; nothing for columns 0 and 1 and beyond the row.
    const TAISField<TMsg>* Field(int LColumn) const
    {
        return LColumn >= 0 && LColumn < FullCount() ? FColumns[size_t(LColumn)] : nullptr;
    }

    // Appends a TAB and the cell of every column from LFirst to before LEnd.
    void Write(const TMsg& LMsg, QString& LOut, int LFirst, int LEnd) const
    {
        for (int column = LFirst; column < LEnd; ++column) {
            LOut += QLatin1Char('\t');
            if (const TAISField<TMsg>* f = Field(column))
                LOut += WriteCell(*f, LMsg);
        }
    }
    // Reads the columns from LFirst to before LEnd from the cells starting at LCellFirst, in order, until a
    // cell does not convert; false then. The fields read before it keep their new values.
    bool Read(TMsg& LMsg, const QStringList& LCells, int LFirst, int LEnd, int LCellFirst) const
    {
        for (int column = LFirst; column < LEnd; ++column) {
            const TAISField<TMsg>* f = Field(column);
            if (f && !ReadCell(*f, LMsg, LCells[LCellFirst + column - LFirst]))
                return false;
        }
        return true;
    }

    // The class's part of a row: every column from 2 on.
    void Write(const TMsg& LMsg, QString& LOut) const { Write(LMsg, LOut, 2, FullCount()); }
    // Reads the trailing spare columns when the row holds them, then the main columns when the row holds
    // them; each block ends at its first cell that does not convert, leaving the other block alone.
    void Read(TMsg& LMsg, const QStringList& LCells) const
    {
        const int count = int(LCells.size());
        if (FullCount() > FMainCount && count >= FullCount())
            Read(LMsg, LCells, FMainCount, FullCount(), FMainCount);
        if (count >= FMainCount)
            Read(LMsg, LCells, 2, FMainCount, 2);
    }

    static QString WriteCell(const TAISField<TMsg>& LField, const TMsg& LMsg)
    {
        if (LField.Cell == CF_T)
            return AISTextCell(LMsg.*(LField.Text));
        if (LField.Cell == CF_H)
            return AISHexCell(LMsg.*(LField.Bytes));
        return AISFormatCell(LField.Cell, LField.Get(LMsg));
    }
    // Texts and bytes are stored as they are, numbers through the field's setter (spares without their mask);
    // a field that takes only fitting cells refuses a number beyond its bits.
    static bool ReadCell(const TAISField<TMsg>& LField, TMsg& LMsg, const QString& LText)
    {
        if (LField.Cell == CF_T) {
            LMsg.*(LField.Text) = LText;
            return true;
        }
        if (LField.Cell == CF_H) {
            LMsg.*(LField.Bytes) = AISHexCellBytes(LText);
            return true;
        }
        if (LField.FittingOnly && !AISCellFits(LText, LField.Bits))
            return false;
        uint32_t raw = 0;
        if (!AISParseCell(LField.Cell, LText, raw))
            return false;
        LField.Set(LMsg, raw);
        return true;
    }

private:
    int FMainCount;
    std::vector<const TAISField<TMsg>*> FColumns;
};

// A message class with a text form: its class provides TextForm(); a test script of one placeholder entry
// unless the class renders its own.
template <class TMsg>
class TAISTextMessage : public TAISMessageBase {
public:
    QString MsgToString() const override
    {
        QString text = TAISMessageBase::MsgToString();
        TMsg::TextForm().Write(static_cast<const TMsg&>(*this), text);
        return text;
    }
    void MsgFromString(const QString& LStr) override
    {
        TAISMessageBase::MsgFromString(LStr);
        TMsg::TextForm().Read(static_cast<TMsg&>(*this), LStr.split(QLatin1Char('\t')));
    }

protected:
    void BuildTestScript() override
    {
        FTestScriptEntries = {{QStringLiteral("Not yet implemented"), QString()}};
        TAISMessageBase::BuildTestScript();
    }
};

// A message whose fields after the header are all those of its class's Layout(), in that order.
template <class TMsg>
class TAISLayoutMessage : public TAISTextMessage<TMsg> {
protected:
    void EncodeFields() override
    {
        TAISMessageBase::EncodeFields();
        this->AppendLayout(TMsg::Layout(), static_cast<TMsg&>(*this));
    }
    void DecodeFields() override
    {
        TAISMessageBase::DecodeFields();
        this->FetchLayout(TMsg::Layout(), static_cast<TMsg&>(*this));
    }
};
