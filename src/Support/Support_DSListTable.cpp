// The ds_list id table.
#include "Support/Support_DSListTable.h"

CDsListTable& Ds_ListTable()
{
    static CDsListTable table;
    return table;
}
