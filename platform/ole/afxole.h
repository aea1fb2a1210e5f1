// The framework's data transfer classes in one include.
#pragma once

#include "ole/OleDataObject.h"
#include "ole/OleDataSource.h"
#include "ole/OleDropSource.h"
#include "ole/OleDropTarget.h"
#include "ole/oleapi.h"
