#pragma once

#include "core/BaseBehaviour.h"
#include "core/savedata/SaveDataManager.h"

namespace PellCore {

// The scene component through which a project adds its own buckets; the start-up object refers
// to one. It adds no behaviour of its own.
class SaveDataInterface : public BaseBehaviour, public SaveDataManager::IDelegate {};

}  // namespace PellCore
