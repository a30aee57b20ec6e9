/*
 * Builds the login target for the chosen recorder from the wizard state. The address and admin
 * login come straight from the state. The HTTP port comes from the kept copy of the chosen record,
 * or else from the search record matching the recorder key's MAC.
 */
#include "ChosenRecorder.h"

#include "DeviceSearch.h"
#include "PageContext.h"
#include "WizardState.h"

RecorderWorker::Target ChosenRecorder(const PageContext& context) {
    const WizardState& state = context.State();
    RecorderWorker::Target target;
    target.host = state.recorderAddress;
    target.user = state.adminUser;
    target.password = state.adminPassword;
    // The copy of the chosen record first: a later search cannot take it away.
    if (state.chosenRecorder) {
        target.port = state.chosenRecorder->HttpPort();
    } else {
        const DeviceSearch& search = context.Search();
        const int index = search.FindRecordByMac(state.recorderKey);
        if (const RecorderRecord* record = index >= 0 ? search.Record(index) : nullptr)
            target.port = record->HttpPort();
    }
    return target;
}
