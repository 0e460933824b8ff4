// The ds_list id table.
#include "Services/DsListTable.h"

CDsListTable& Ds_ListTable()
{
    static CDsListTable table;
    return table;
}
