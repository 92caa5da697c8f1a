/*
 * Defines the model interface's destructor; owned entities are released by the implementing class.
 */
#include "model/ICadModel.h"

ICadModel::~ICadModel() = default;
