#pragma once
// The catalog listings' dialogs on their definitions: articles with bar codes, and the groups,
// brands and warehouses printed whole.

#include "reports/ui/rngbase.h"

class Tfrngarticulos : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngarticulos(QWidget *parent = nullptr);
};

class Tfrngartbarras : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngartbarras(QWidget *parent = nullptr);
};

class Tfrngproductos : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngproductos(QWidget *parent = nullptr);
};

class Tfrnggrupos : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrnggrupos(QWidget *parent = nullptr);
};

class Tfrngmarcas : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngmarcas(QWidget *parent = nullptr);
};

class Tfrngbodegas : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngbodegas(QWidget *parent = nullptr);
};
