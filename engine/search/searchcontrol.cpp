// Search limits shared by every front end.
#include "search/searchcontrol.h"

SearchLimits searchLimits;

void resetSearchLimits() {
    searchLimits = SearchLimits{DefaultTimeBudget, 0, DefaultDepthLimit, false};
}
