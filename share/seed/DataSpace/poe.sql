-- SQL runs on DataSpace/test.db. Select all and run, or press Enter after a statement.
connect
create table if not exists city(name text, country text, people integer)
delete from city
insert into city values('Lisbon', 'PT', 545000), ('Porto', 'PT', 232000),
    ('Lyon', 'FR', 522000)
commit
select country, count(*), sum(people)
    from city
    group by country

# Any other line is Python; the connection is tr_conn.
print(tr_conn.total_changes, 'changes')
