#pragma once

#include "core/InterfacedObject.h"

#include <QList>
#include <QString>
#include <cstdint>

// One configuration error. MetaData locates the offending field ("DeviceData;0,MMSI", ...).
struct TErrorEntry {
    uint64_t ErrorID = 0;
    QString SourceTitle;
    QString ErrorMessage;
    QString MetaData;
};

class IErrorList {
public:
    virtual ~IErrorList() = default;
    virtual void ErrorListChanged() = 0;
};

// The process-wide list of configuration errors. Main thread only.
class TErrorList : public TRefCountedSingleton<TErrorList> {
public:
    void Attach(IErrorList* LObs);
    void Detach(IErrorList* LObs);

    uint64_t AddError(const QString& LSourceTitle, const QString& LErrorMessage, const QString& LMetaData);
    void RemoveError(uint64_t LErrorID);
    void ClearErrors();
    // A copy of entry LIdx; out of range gives identifier 0 and MetaData "Failed".
    TErrorEntry GetErrorByIndex(int32_t LIdx) const;

    // Between the two, changes notify nobody; EndUpdate notifies once. A flag, not a counter.
    void BeginUpdate();
    void EndUpdate();

    const QList<TErrorEntry>& Errors() const { return FErrors; }

private:
    friend class TRefCountedSingleton<TErrorList>;
    TErrorList() = default;
    ~TErrorList() = default;

    void NotifyUnlessUpdating();
    void Notify();

    QList<TErrorEntry> FErrors;
    TObserverList<IErrorList> FObservers;
    uint64_t FNextID = 0;
    bool FUpdate = false;
};
