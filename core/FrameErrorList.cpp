/*
 * Holds configuration errors in insertion order under identifiers that count up from 0 and are
 * never reused. It notifies observers after each change, unless a BeginUpdate/EndUpdate bracket is
 * open; then EndUpdate sends one notice.
 */
#include "core/FrameErrorList.h"

void TErrorList::Attach(IErrorList* LObs)
{
    FObservers.Attach(LObs);
}

void TErrorList::Detach(IErrorList* LObs)
{
    FObservers.Detach(LObs);
}

uint64_t TErrorList::AddError(const QString& LSourceTitle, const QString& LErrorMessage, const QString& LMetaData)
{
    const uint64_t id = FNextID++;
    FErrors.append(TErrorEntry{id, LSourceTitle, LErrorMessage, LMetaData});
    NotifyUnlessUpdating();
    return id;
}

void TErrorList::RemoveError(uint64_t LErrorID)
{
    for (qsizetype i = 0; i < FErrors.size(); ++i) {
        // An unknown identifier changes nothing and notifies nobody.
        if (FErrors[i].ErrorID == LErrorID) {
            FErrors.removeAt(i);
            NotifyUnlessUpdating();
            return;
        }
    }
}

void TErrorList::ClearErrors()
{
    FErrors.clear();
    NotifyUnlessUpdating();
}

TErrorEntry TErrorList::GetErrorByIndex(int32_t LIdx) const
{
    if (LIdx < 0 || LIdx >= FErrors.size())
        return TErrorEntry{0, QString(), QString(), QStringLiteral("Failed")};
    return FErrors[LIdx];
}

void TErrorList::BeginUpdate()
{
    FUpdate = true;
}

void TErrorList::EndUpdate()
{
    // Notifies even when nothing changed inside the bracket.
    FUpdate = false;
    Notify();
}

void TErrorList::NotifyUnlessUpdating()
{
    if (!FUpdate)
        Notify();
}

void TErrorList::Notify()
{
    FObservers.Notify([](IErrorList* o) { o->ErrorListChanged(); });
}
