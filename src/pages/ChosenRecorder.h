#pragma once
// Who the recorder pages talk to: the chosen recorder's address, the HTTP port it
// announced in the search, and the administrator's login. Read on the interface thread;
// the copy goes to a page task.

#include "RecorderWorker.h"

class PageContext;

RecorderWorker::Target ChosenRecorder(const PageContext& context);
