/*
 * Records each URL passed to the Open slot, in order of arrival.
 */
#include "tests/support/UrlCatcher.h"

void TUrlCatcher::Open(const QUrl& url)
{
    Urls.append(url);
}
