/*
 * Sorts and filters the grid's rows through a proxy, and draws the header that drives it. A
 * Ctrl+click in the header changes the proxy's key list, and the proxy answers with
 * clavesCambiadas, from which the header sets its indicator and repaints its marks. Text typed in
 * a filter edit goes to setFiltro, and the proxy tests the rows again. The proxy owns keys and
 * filter texts; the edits are only refilled from it, with their signals blocked so that nothing
 * echoes back. Edits are held by logical column number.
 */
#include "platform/dbgridorden.h"

#include <QCollator>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionHeader>

DbGridOrden::DbGridOrden(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(Qt::EditRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void DbGridOrden::setClaves(const QList<Clave> &claves)
{
    // Stored before sorting, because lessThan reads the list while the proxy sorts.
    m_claves = claves;
    if (claves.isEmpty()) {
        QSortFilterProxyModel::sort(-1);
    } else if (sortColumn() == claves.first().columna && sortOrder() == claves.first().orden) {
        // QSortFilterProxyModel::sort returns early when column and direction are unchanged, so
        // the rows would keep their old order among equal first keys.
        invalidate(); // the first key stands: only the further keys changed
    } else {
        // The base sort is called by name: the override here would cut the list down to one key.
        QSortFilterProxyModel::sort(claves.first().columna, claves.first().orden);
    }
    emit clavesCambiadas();
}

void DbGridOrden::agregueClave(int columna)
{
    QList<Clave> c = m_claves;
    bool estaba = false;
    for (Clave &k : c)
        if (k.columna == columna) {
            // The column keeps its place among the keys. With column 2 ascending, adding 5 gives
            // 2, 5; adding 5 again leaves 2 first and turns 5 to descending.
            k.orden = k.orden == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
            estaba = true;
        }
    if (!estaba) c.append({columna, Qt::AscendingOrder});
    setClaves(c);
}

void DbGridOrden::sort(int column, Qt::SortOrder order)
{
    m_claves.clear();
    if (column >= 0) m_claves.append({column, order});
    QSortFilterProxyModel::sort(column, order);
    emit clavesCambiadas();
}

int DbGridOrden::compare(const QModelIndex &x, const QModelIndex &y) const
{
    // Texts in the order of a Spanish reader: accented letters with their plain letter
    // (ÁLVAREZ among the A's), Ñ after N, case aside.
    const QVariant u = x.data(sortRole()), v = y.data(sortRole());
    // Only two strings go through the collator; numbers, dates and mixed pairs fall to the base
    // comparison, asked both ways to get a three-way result.
    if (u.typeId() == QMetaType::QString && v.typeId() == QMetaType::QString) {
        static const QCollator orden = [] {
            QCollator c(QLocale(QLocale::Spanish, QLocale::Colombia));
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }();
        return orden.compare(u.toString(), v.toString());
    }
    return QSortFilterProxyModel::lessThan(x, y) ? -1 : QSortFilterProxyModel::lessThan(y, x) ? 1 : 0;
}

bool DbGridOrden::lessThan(const QModelIndex &a, const QModelIndex &b) const
{
    // With one key or none the given cells are already the right ones, and the proxy applies the
    // direction itself.
    if (m_claves.size() <= 1) return compare(a, b) < 0;
    // The proxy turns the comparison round for a descending first key; the further keys are
    // compared in their own direction relative to it.
    const Qt::SortOrder primera = m_claves.first().orden;
    for (const Clave &k : m_claves) {
        const QModelIndex x = a.sibling(a.row(), k.columna), y = b.sibling(b.row(), k.columna);
        int c = compare(x, y);
        // With A descending and B ascending, rows equal in A with B 1 and 2 compare as -1, turned
        // here to 1. The proxy then swaps the operands for its descending order, and 1 comes out
        // before 2, ascending as asked.
        if (k.orden != primera) c = -c;
        if (c != 0) return c < 0;
    }
    // Rows equal in every key are not less than each other, which a sort needs for a consistent
    // order.
    return false;
}

void DbGridOrden::setFiltro(int columna, const QString &texto)
{
    // An unchanged text returns before the rows are tested again and the signal goes out.
    if (texto.isEmpty() ? !m_filtros.contains(columna) : m_filtros.value(columna) == texto) return;
    // An empty text is removed, not stored, so filtrando() is true only while some column really
    // filters.
    if (texto.isEmpty()) m_filtros.remove(columna);
    else m_filtros.insert(columna, texto);
    invalidateRowsFilter();
    emit filtroCambiado();
}

void DbGridOrden::limpieFiltros()
{
    if (m_filtros.isEmpty()) return;
    m_filtros.clear();
    invalidateRowsFilter();
    emit filtroCambiado();
}

bool DbGridOrden::filterAcceptsRow(int fila, const QModelIndex &padre) const
{
    for (auto it = m_filtros.constBegin(); it != m_filtros.constEnd(); ++it) {
        const QModelIndex i = sourceModel()->index(fila, it.key(), padre);
        // A filter on a column the model does not have is skipped; otherwise it would hide every
        // row.
        if (!i.isValid()) continue;
        if (!i.data(Qt::DisplayRole).toString().contains(it.value(), Qt::CaseInsensitive)) return false;
    }
    return true;
}

DbGridEncabezado::DbGridEncabezado(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(true);
    connect(this, &QHeaderView::sectionResized, this, &DbGridEncabezado::ubiqueFiltros);
    connect(this, &QHeaderView::sectionMoved, this, &DbGridEncabezado::ubiqueFiltros);
    connect(this, &QHeaderView::sectionCountChanged, this, &DbGridEncabezado::construyaFiltros);
}

void DbGridEncabezado::setOrden(DbGridOrden *orden)
{
    m_orden = orden;
    connect(orden, &DbGridOrden::clavesCambiadas, this, [this] {
        const QList<DbGridOrden::Clave> c = m_orden->claves();
        {
            // setSortIndicator emits sortIndicatorChanged, which a table with sorting enabled
            // answers by sorting on that one column; that would drop the further keys.
            const QSignalBlocker b(this);
            if (c.isEmpty()) setSortIndicator(-1, Qt::AscendingOrder);
            else setSortIndicator(c.first().columna, c.first().orden);
        }
        // With several keys every key draws its own numbered mark.
        setSortIndicatorShown(c.size() <= 1);
        // A change in a further key leaves the indicator as it was, so the numbered marks need
        // their own repaint.
        viewport()->update();
    });
    connect(orden, &QAbstractItemModel::modelReset, this, &DbGridEncabezado::construyaFiltros);
}

int DbGridEncabezado::altoFiltro() const
{
    return fontMetrics().height() + 8;
}

QSize DbGridEncabezado::sizeHint() const
{
    // With a font height of 16, the group line adds 22 and the filter row 24. Painting and placing
    // use the same two heights, so they must change together.
    QSize s = QHeaderView::sizeHint();
    if (agrupado()) s.rheight() += altoGrupo();
    if (m_filtrosVisibles) s.rheight() += altoFiltro();
    return s;
}

int DbGridEncabezado::altoGrupo() const
{
    return fontMetrics().height() + 6;
}

QString DbGridEncabezado::texto(int seccion) const
{
    return model() ? model()->headerData(seccion, orientation(), Qt::DisplayRole).toString() : QString();
}

QString DbGridEncabezado::grupo(int seccion) const
{
    const QString t = texto(seccion);
    // Split at the first bar: "A|B|C" has group "A" and title "B|C".
    const qsizetype i = t.indexOf(QLatin1Char('|'));
    return i < 0 ? QString() : t.left(i);
}

QString DbGridEncabezado::titulo(int seccion) const
{
    const QString t = texto(seccion);
    const qsizetype i = t.indexOf(QLatin1Char('|'));
    return i < 0 ? t : t.mid(i + 1);
}

bool DbGridEncabezado::agrupado() const
{
    for (int c = 0; c < count(); ++c)
        if (texto(c).contains(QLatin1Char('|'))) return true;
    return false;
}

void DbGridEncabezado::setFiltrosVisibles(bool si)
{
    if (si == m_filtrosVisibles) return;
    m_filtrosVisibles = si;
    if (!si) {
        for (QLineEdit *e : std::as_const(m_editores)) {
            // Blocked so that each cleared edit does not filter the rows again; limpieFiltros does
            // it once for all columns.
            const QSignalBlocker b(e);
            e->clear();
        }
        if (m_orden) m_orden->limpieFiltros();
    }
    updateGeometry();
    emit geometriesChanged(); // the table makes room for the row under the titles
    ubiqueFiltros();
    viewport()->update();
}

void DbGridEncabezado::construyaFiltros()
{
    const int n = count();
    while (m_editores.size() > n) delete m_editores.takeLast();
    while (m_editores.size() < n) {
        // The new edit's position in the list is its column, captured for good by the handler
        // below. Edits are therefore added and removed only at the end.
        const int col = int(m_editores.size());
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("filtro%1").arg(col));
        e->setFrame(true);
        e->setMaxLength(200);
        e->hide();
        connect(e, &QLineEdit::textChanged, this, [this, col](const QString &t) {
            if (m_orden) m_orden->setFiltro(col, t);
        });
        m_editores << e;
    }
    for (int c = 0; c < n; ++c) {
        // The proxy's text wins over the edit's, so after a reset the row shows what is really
        // filtering.
        const QString t = m_orden ? m_orden->filtro(c) : QString();
        if (m_editores[c]->text() != t) {
            const QSignalBlocker b(m_editores[c]);
            m_editores[c]->setText(t);
        }
    }
    ubiqueFiltros();
}

void DbGridEncabezado::ubiqueFiltros()
{
    const int alto = altoFiltro();
    // The row sits at the bottom of the header, in the strip that paintSection leaves out of its
    // area.
    const int y = height() - alto;
    for (int c = 0; c < m_editores.size(); ++c) {
        QLineEdit *e = m_editores[c];
        const int w = sectionSize(c);
        if (!m_filtrosVisibles || isSectionHidden(c) || w <= 0) {
            e->hide();
            continue;
        }
        e->setGeometry(sectionViewportPosition(c), y, w, alto);
        e->show();
    }
}

void DbGridEncabezado::resizeEvent(QResizeEvent *e)
{
    QHeaderView::resizeEvent(e);
    ubiqueFiltros();
}

void DbGridEncabezado::paintSection(QPainter *p, const QRect &r, int seccion) const
{
    const QRect area = m_filtrosVisibles ? r.adjusted(0, 0, 0, -altoFiltro()) : r;
    const QString g = grupo(seccion);
    if (!g.isEmpty()) {
        // The group's band over the run of neighbouring columns of the same group, each column
        // painting its own part of it; the column's title under it.
        int primera = visualIndex(seccion), ultima = primera;
        while (primera > 0 && !isSectionHidden(logicalIndex(primera - 1)) && grupo(logicalIndex(primera - 1)) == g) --primera;
        while (ultima + 1 < count() && !isSectionHidden(logicalIndex(ultima + 1)) && grupo(logicalIndex(ultima + 1)) == g) ++ultima;
        // The rectangle spans the whole run so that the caption is centred over it. Columns at 0
        // to 100 and 100 to 160 both draw a band of 160, each clipped to its own part.
        const int x0 = sectionViewportPosition(logicalIndex(primera));
        const int x1 = sectionViewportPosition(logicalIndex(ultima)) + sectionSize(logicalIndex(ultima));
        const int alto = altoGrupo();
        QStyleOptionHeader banda;
        banda.initFrom(this);
        banda.orientation = orientation();
        banda.rect = QRect(x0, area.top(), x1 - x0, alto);
        banda.text = g;
        banda.textAlignment = Qt::AlignCenter;
        banda.position = QStyleOptionHeader::OnlyOneSection;
        p->save();
        p->setClipRect(QRect(r.left(), area.top(), r.width(), alto));
        style()->drawControl(QStyle::CE_Header, &banda, p, this);
        // Drops the clip, which would otherwise cut off the title drawn below the band.
        p->restore();
        QStyleOptionHeader abajo;
        initStyleOption(&abajo);
        abajo.rect = QRect(r.left(), area.top() + alto, r.width(), area.height() - alto);
        abajo.section = seccion;
        abajo.text = titulo(seccion);
        abajo.textAlignment = defaultAlignment();
        abajo.position = QStyleOptionHeader::Middle;
        // This branch bypasses the base painting, so it sets the indicator itself, with ascending
        // as SortDown like QHeaderView.
        if (isSortIndicatorShown() && sortIndicatorSection() == seccion)
            abajo.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
        p->save();
        style()->drawControl(QStyle::CE_Header, &abajo, p, this);
        p->restore();
    } else {
        p->save();
        QHeaderView::paintSection(p, area, seccion);
        p->restore();
    }
    if (!m_orden) return;
    const QList<DbGridOrden::Clave> c = m_orden->claves();
    // A single key is shown by the normal indicator. With column 3 ascending and then 1
    // descending, column 3 gets an up mark with 1 and column 1 a down mark with 2.
    if (c.size() <= 1) return;
    for (int i = 0; i < c.size(); ++i) {
        if (c[i].columna != seccion) continue;
        p->save();
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * 0.8);
        p->setFont(f);
        p->setPen(palette().color(QPalette::ButtonText));
        const QRect titulo = m_filtrosVisibles ? r.adjusted(0, 0, 0, -altoFiltro()) : r;
        p->drawText(titulo.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                    (c[i].orden == Qt::AscendingOrder ? QStringLiteral("\u25b2") : QStringLiteral("\u25bc")) +
                        QString::number(i + 1));
        p->restore();
    }
}

void DbGridEncabezado::mousePressEvent(QMouseEvent *e)
{
    // Ctrl+click on a title adds the column to the sort keys, without the plain click's sort.
    if (m_orden && sectionsClickable() && e->button() == Qt::LeftButton && (e->modifiers() & Qt::ControlModifier)) {
        // The base class does not see this press. Outside the titles the index is -1, and the
        // release then takes the normal path.
        m_pulsada = logicalIndexAt(e->position().toPoint());
        e->accept();
        return;
    }
    m_pulsada = -1;
    QHeaderView::mousePressEvent(e);
}

void DbGridEncabezado::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_pulsada >= 0) {
        const int s = logicalIndexAt(e->position().toPoint());
        // Releasing over another title cancels the click. m_orden is set here, since the press
        // records a section only when it is.
        if (s == m_pulsada) m_orden->agregueClave(s);
        m_pulsada = -1;
        e->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(e);
}
